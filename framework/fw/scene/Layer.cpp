#include "fw/scene/Layer.h"

#include "fw/director/Director.h"

namespace fw {

Layer::Layer() = default;

Layer* Layer::create() {
    return makeAutoreleased<Layer>();
}

bool Layer::init() {
    setContentSize(Director::getInstance().getWinSize());
    return Node::init();
}

} // namespace fw
