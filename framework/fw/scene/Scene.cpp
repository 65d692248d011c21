#include "fw/scene/Scene.h"

#include "fw/director/Director.h"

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
