/*
 * Both factories return autoreleased listeners, so a caller that stores one must hold its own
 * reference.
 */
#include "events/EventListenerKeyboard.h"
#include "events/EventListenerTouch.h"

namespace fw {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return makeAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return makeAutoreleased<EventListenerKeyboard>();
}

} // namespace fw
