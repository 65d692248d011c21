/*
 * Sizes the scene to the window once, at init; without a view that is (0, 0).
 */
#include "fw/scene/Scene.h"

#include "fw/scene/Runtime.h"

namespace fw {

Scene::Scene() = default;

Scene* Scene::create() {
    return makeAutoreleased<Scene>();
}

bool Scene::init() {
    setContentSize(Runtime::getInstance().getWinSize());
    return Node::init();
}

} // namespace fw
