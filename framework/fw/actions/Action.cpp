/*
 * Keeps the progress of timed and instant actions. Starting an action resets its progress, each
 * step turns time into a call to update(), and isDone() tells the caller when to stop it.
 */
#include "fw/actions/Action.h"

#include "fw/scheduler/Scheduler.h"

#include <algorithm>

namespace fw {

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() {
    m_target = nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    m_duration = std::max(0.0f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.0;
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    // Stays 1 for the finishing step, so the end state is applied exactly, and for a zero
    // duration, which avoids dividing by zero.
    float t = 1.0f;
    if (!isDone() && m_duration > 0.0f)
        t = static_cast<float>(std::min(1.0, std::max(0.0, m_elapsed / m_duration)));
    update(t);
}

bool ActionInterval::isDone() const {
    return m_elapsed + kTimeEpsilon >= m_duration;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    m_done = true;
    update(1.0f);
}

} // namespace fw
