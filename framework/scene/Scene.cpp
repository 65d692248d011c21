/*
 * Makes scenes that take the director's window size before the base node initialises.
 */
#include "scene/Scene.h"

#include "director/Director.h"

namespace fw {

Scene::Scene() = default;

Scene* Scene::create() {
    return makeAutoreleased<Scene>();
}

bool Scene::init() {
    setContentSize(Director::getInstance().getWinSize());
    return Node::init();
}

} // namespace fw
