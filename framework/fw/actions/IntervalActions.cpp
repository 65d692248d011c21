/*
 * Implements the timed actions that change a node's position, scale, rotation, opacity or colour.
 * Each init checks its numbers and stores the goal, startWithTarget captures the node's current
 * state, and update(t) writes the value for progress t, so startWithTarget has to run before
 * update. Goals that depend on the node, such as the delta of a MoveTo or the end scale of a
 * ScaleBy, are worked out at the start and not in init. MoveBy and JumpBy absorb position changes
 * made from outside, while the other actions overwrite the property they drive.
 */
#include "fw/actions/IntervalActions.h"

#include "fw/base/Log.h"
#include "fw/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {

// Accepts zero, and rejects negative values, infinities and NaN. Each init calls this before it
// stores anything, so a rejected action keeps its default fields.
bool checkDuration(const char* action, float duration) {
    if (std::isfinite(duration) && duration >= 0.0f) return true;
    log("action", "%s: bad duration %g", action, static_cast<double>(duration));
    return false;
}

uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    if (t == 1.0f) return to;
    float value = std::round(float(from) + (float(to) - float(from)) * t);
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

// At t = 1 the end value is returned as it is, since from + (to - from) can miss it by a rounding
// error.
float lerp(float from, float to, float t) {
    return t == 1.0f ? to : from + (to - from) * t;
}

} // namespace

// ---- MoveBy / MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return makeAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    if (!checkDuration("MoveBy", duration)) return false;
    m_delta = delta;
    return initWithDuration(duration);
}

// Both positions start out equal, so the first update sees only the movement that others made
// after this point.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_start = m_previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!m_target) return;
    // Whatever moved the node since the last update is shifted into the start point. With start 0
    // and delta 100, the update at t = 0.5 puts x at 50; if a drag then makes it 60, the update at
    // t = 0.6 moves the start to 10 and sets x to 70.
    m_start += m_target->getPosition() - m_previous;
    Vec2 next = m_start + m_delta * t;
    m_target->setPosition(next);
    m_previous = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return makeAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    if (!checkDuration("MoveTo", duration)) return false;
    m_end = position;
    return initWithDuration(duration);
}

// The base call must come first because it captures m_start, from which the delta is taken. A
// restarted action therefore heads for the same end point from wherever the node is then.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_delta = m_end - m_start;
}

// Works from the fixed start and leaves m_previous alone, so unlike in MoveBy an outside change of
// position is overwritten by the next update.
void MoveTo::update(float t) {
    if (!m_target) return;
    m_target->setPosition(t == 1.0f ? m_end : m_start + m_delta * t);
}

// ---- ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) {
    return makeAutoreleased<ScaleTo>(duration, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    if (!checkDuration("ScaleTo", duration)) return false;
    m_endX = scaleX;
    m_endY = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (m_target) m_target->setScale(lerp(m_startX, m_endX, t), lerp(m_startY, m_endY, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return makeAutoreleased<ScaleBy>(duration, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return makeAutoreleased<ScaleBy>(duration, factorX, factorY);
}

// Stores only the factors; the end scale inherited from ScaleTo is not known until the node's own
// scale is read.
bool ScaleBy::init(float duration, float factorX, float factorY) {
    if (!checkDuration("ScaleBy", duration)) return false;
    m_factorX = factorX;
    m_factorY = factorY;
    return initWithDuration(duration);
}

// Turns the factors into an absolute goal, after which ScaleTo::update does the rest. A node at
// scale 2 with factor 1.5 goes to 3, and a second run from there goes to 4.5.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

// ---- RotateTo / RotateBy

RotateTo* RotateTo::create(float duration, float degrees) {
    return makeAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    if (!checkDuration("RotateTo", duration)) return false;
    m_end = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    m_start = target->getRotation();
    // fmod keeps the sign of the difference and leaves less than a full turn, so a single
    // correction by 360 is enough. From 350 to 10 the difference is -340, which becomes +20, and
    // the node ends at 370. A difference of exactly 180 or -180 keeps its direction.
    float change = std::fmod(m_end - m_start, 360.0f);
    if (change > 180.0f)
        change -= 360.0f;
    else if (change < -180.0f)
        change += 360.0f;
    m_change = change;
}

void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_change * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return makeAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    if (!checkDuration("RotateBy", duration)) return false;
    m_angle = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_start = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle is not normalised, so 720 makes two full turns.
    if (m_target) m_target->setRotation(m_start + m_angle * t);
}

// ---- FadeTo / FadeIn / FadeOut

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return makeAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    if (!checkDuration("FadeTo", duration)) return false;
    m_end = opacity;
    return initWithDuration(duration);
}

// The start opacity is read here, so FadeIn and FadeOut begin at the node's current opacity and
// not at an extreme.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_target) m_target->setOpacity(lerpByte(m_start, m_end, t));
}

FadeIn* FadeIn::create(float duration) {
    return makeAutoreleased<FadeIn>(duration);
}

FadeOut* FadeOut::create(float duration) {
    return makeAutoreleased<FadeOut>(duration);
}

// ---- TintTo

TintTo* TintTo::create(float duration, const Color3B& color) {
    return makeAutoreleased<TintTo>(duration, color);
}

bool TintTo::init(float duration, const Color3B& color) {
    if (!checkDuration("TintTo", duration)) return false;
    m_end = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_start = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target) return;
    m_target->setColor(Color3B(lerpByte(m_start.r, m_end.r, t), lerpByte(m_start.g, m_end.g, t),
                               lerpByte(m_start.b, m_end.b, t)));
}

// ---- JumpBy / JumpTo

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return makeAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    if (!checkDuration("JumpBy", duration)) return false;
    // With zero jumps hopHeight would return 0 throughout and the node would just slide.
    if (jumps < 1) {
        log("action", "JumpBy: the number of jumps must be at least 1 (got %d)", jumps);
        return false;
    }
    m_delta = delta;
    m_height = height;
    m_jumps = jumps;
    return initWithDuration(duration);
}

// The fraction of t * m_jumps is the progress within the current hop. With 2 jumps of height 80, t
// = 0.25 gives f = 0.5 and the peak of 80, and t = 0.5 gives f = 0 and the ground. At t = 1 the
// product is a whole number, so the last hop ends at offset 0.
float JumpBy::hopHeight(float t) const {
    double hops = double(t) * m_jumps;
    double f = hops - std::floor(hops);
    return static_cast<float>(m_height * 4.0 * f * (1.0 - f));
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_start = m_previous = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_target) return;
    m_start += m_target->getPosition() - m_previous;
    Vec2 next = m_start + m_delta * t + Vec2(0.0f, hopHeight(t));
    m_target->setPosition(next);
    // The remembered position includes the hop offset. Without it the next update would take the
    // node's own height for an outside move and add it to the start point.
    m_previous = next;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return makeAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    // The delta is a placeholder until startWithTarget knows where the node stands; the base init
    // still checks the duration and the number of jumps.
    if (!JumpBy::init(duration, Vec2(), height, jumps)) return false;
    m_end = position;
    return true;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    m_delta = m_end - m_start;
}

void JumpTo::update(float t) {
    if (!m_target) return;
    // Skips the arithmetic on the last step, so rounding in the delta cannot shift the landing
    // point.
    if (t == 1.0f) {
        m_target->setPosition(m_end);
        return;
    }
    m_target->setPosition(m_start + m_delta * t + Vec2(0.0f, hopHeight(t)));
}

// ---- DelayTime

DelayTime* DelayTime::create(float duration) {
    return makeAutoreleased<DelayTime>(duration);
}

bool DelayTime::init(float duration) {
    if (!checkDuration("DelayTime", duration)) return false;
    return initWithDuration(duration);
}

} // namespace fw
