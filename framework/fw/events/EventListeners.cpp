/*
 * Creates both listener kinds through makeAutoreleased, with their callbacks still empty for the
 * caller to fill in.
 */
#include "fw/events/EventListenerKeyboard.h"
#include "fw/events/EventListenerTouch.h"

namespace fw {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return makeAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return makeAutoreleased<EventListenerKeyboard>();
}

} // namespace fw
