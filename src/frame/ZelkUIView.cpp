/*
 * Gives a pop-up its own swallowing touch listener, registered at a fixed priority on entering the
 * scene and released on leaving it. Both steps go straight to fw::Node, past ZelkBaseView.
 */
#include "frame/ZelkUIView.h"

#include "fw/director/Director.h"
#include "fw/events/EventListenerTouch.h"

namespace {
// Before the effect layer's -2 and every scene-graph listener.
constexpr int kUIViewPriority = -4;
} // namespace

ZelkUIView* ZelkUIView::create() {
    return fw::makeAutoreleased<ZelkUIView>();
}

ZelkUIView::ZelkUIView() = default;

void ZelkUIView::onEnter() {
    auto* listener = fw::EventListenerTouchOneByOne::createBoundTo(this);
    listener->setSwallowTouches(true);
    m_listener = fw::TouchListenerRegistration::withFixedPriority(
        fw::Director::getInstance().getEventDispatcher(), listener, kUIViewPriority);
    fw::Node::onEnter();
}

void ZelkUIView::onExit() {
    m_listener.reset();
    fw::Node::onExit();
}

void ZelkUIView::clearEvent() {
    // The registration is empty before onEnter and after onExit.
    if (m_listener) m_listener->setEnabled(false);
}
