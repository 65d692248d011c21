/*
 * Bends the progress of an inner interval action along a curve. ActionEase takes over the inner
 * duration, forwards start and stop, and drives the inner action through update alone, so the
 * inner clock is not stepped here. Subclasses supply only the curve, and those with a rate check
 * it before accepting the action.
 */
#include "fw/actions/EaseActions.h"

#include "fw/base/Log.h"

#include <cmath>

namespace fw {

namespace {

constexpr float kBackOvershoot = 1.70158f;
constexpr double kPi = 3.14159265358979323846;

// EaseOut divides by the rate, and a negative exponent would send the power towards infinity near
// t = 0.
bool checkRate(const char* ease, float rate) {
    if (std::isfinite(rate) && rate > 0.0f) return true;
    log("action", "%s: the rate must be positive (got %g)", ease, static_cast<double>(rate));
    return false;
}

} // namespace

bool ActionEase::init(ActionInterval* action) {
    if (!action) {
        log("action", "ease: null action");
        return false;
    }
    m_inner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (m_inner->getTarget()) m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The end points skip the curve because rounding could yield a value just under 1, and an
    // inner composite finishes its children only from 1 upwards.
    m_inner->update(t == 0.0f || t == 1.0f ? t : ease(t));
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return makeAutoreleased<EaseBackIn>(action);
}

// At t = 0.5 this is 0.25 * (1.35079 - 1.70158), about -0.088, so the inner action must cope with
// negative progress.
float EaseBackIn::ease(float t) const {
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return makeAutoreleased<EaseBackOut>(action);
}

// The shifted u runs from -1 to 0; t = 0.5 gives about 1.088, past the end value.
float EaseBackOut::ease(float t) const {
    float u = t - 1.0f;
    return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return makeAutoreleased<EaseIn>(action, rate);
}

bool EaseIn::init(ActionInterval* action, float rate) {
    if (!checkRate("EaseIn", rate) || !ActionEase::init(action)) return false;
    m_rate = rate;
    return true;
}

// Negative progress (from an enclosing ease) passes through: a power of it is not a number.
float EaseIn::ease(float t) const {
    return t < 0.0f ? t : std::pow(t, m_rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return makeAutoreleased<EaseOut>(action, rate);
}

bool EaseOut::init(ActionInterval* action, float rate) {
    if (!checkRate("EaseOut", rate) || !ActionEase::init(action)) return false;
    m_rate = rate;
    return true;
}

// With rate 2, t = 0.25 becomes 0.5. Negative progress passes through for the same reason as in
// EaseIn.
float EaseOut::ease(float t) const {
    return t < 0.0f ? t : std::pow(t, 1.0f / m_rate);
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return makeAutoreleased<EaseSineInOut>(action);
}

// The cosine falls from 1 to -1, which the scaling maps to 0 up to 1; t = 0.25 gives about 0.146.
float EaseSineInOut::ease(float t) const {
    return static_cast<float>(0.5 * (1.0 - std::cos(kPi * t)));
}

} // namespace fw
