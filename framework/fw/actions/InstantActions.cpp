#include "fw/actions/InstantActions.h"

#include "fw/base/RefPtr.h"
#include "fw/scene/Node.h"

namespace fw {

CallFunc* CallFunc::create(std::function<void()> function) {
    return makeAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    m_function = std::move(function);
    return true;
}

void CallFunc::update(float) {
    if (!m_function) return;
    // The function may drop the last other reference to this action (by stopping its owner).
    RefPtr<CallFunc> keep(this);
    m_function();
}

Show* Show::create() {
    return makeAutoreleased<Show>();
}

void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create() {
    return makeAutoreleased<Hide>();
}

void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return makeAutoreleased<ToggleVisibility>();
}

void ToggleVisibility::update(float) {
    if (m_target) m_target->setVisible(!m_target->isVisible());
}

RemoveSelf* RemoveSelf::create() {
    return makeAutoreleased<RemoveSelf>();
}

void RemoveSelf::update(float) {
    if (!m_target) return;
    // The clean-up stops this action, which forgets the target, and the parent drops its reference.
    RefPtr<RemoveSelf> keepAction(this);
    RefPtr<Node> keepTarget(m_target);
    keepTarget->removeFromParent(Cleanup::Yes);
}

Place* Place::create(const Vec2& position) {
    return makeAutoreleased<Place>(position);
}

bool Place::init(const Vec2& position) {
    m_position = position;
    return true;
}

void Place::update(float) {
    if (m_target) m_target->setPosition(m_position);
}

} // namespace fw
