/*
 * Supplies a node that init() sizes once, to the window of that moment.
 */
#include "fw/scene/Layer.h"

#include "fw/scene/Runtime.h"

namespace fw {

Layer::Layer() = default;

Layer* Layer::create() {
    return makeAutoreleased<Layer>();
}

bool Layer::init() {
    setContentSize(Runtime::getInstance().getWinSize());
    return Node::init();
}

} // namespace fw
