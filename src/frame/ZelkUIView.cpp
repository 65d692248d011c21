#include "frame/ZelkUIView.h"

#include "fw/director/Director.h"
#include "fw/events/EventDispatcher.h"
#include "fw/events/EventListenerTouch.h"

namespace {
// Before the effect layer's -2 and every scene-graph listener.
constexpr int kUIViewPriority = -4;
} // namespace

ZelkUIView* ZelkUIView::create() {
    return fw::makeAutoreleased<ZelkUIView>();
}

ZelkUIView::ZelkUIView() = default;

ZelkUIView::~ZelkUIView() {
    if (m_listener) {
        if (fw::Director* director = fw::Director::getInstanceIfExists())
            director->getEventDispatcher().removeEventListener(m_listener.get());
    }
}

void ZelkUIView::onEnter() {
    fw::EventDispatcher& dispatcher = fw::Director::getInstance().getEventDispatcher();
    if (m_listener) dispatcher.removeEventListener(m_listener.get());
    m_listener = fw::EventListenerTouchOneByOne::createBoundTo(this);
    m_listener->setSwallowTouches(true);
    dispatcher.addEventListenerWithFixedPriority(m_listener.get(), kUIViewPriority);
    fw::Node::onEnter();
}

void ZelkUIView::onExit() {
    if (m_listener) fw::Director::getInstance().getEventDispatcher().removeEventListener(m_listener.get());
    m_listener = nullptr;
    fw::Node::onExit();
}

void ZelkUIView::clearEvent() {
    if (m_listener) m_listener->setEnabled(false);
}
