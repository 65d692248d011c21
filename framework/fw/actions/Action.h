#pragma once

#include "fw/base/Ref.h"

namespace fw {

class Node;

// Something that changes a node over time. Run it with Node::runAction; the action manager steps it once per
// frame until it is done or stopped. One action object runs on one target at a time.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Binds the action to `target` and resets its progress; composite actions call it again to restart.
    virtual void startWithTarget(Node* target);
    // Called once when the action finishes or is stopped; the target is forgotten.
    virtual void stop();
    [[nodiscard]] virtual bool isDone() const;
    // Advances the action by dt seconds.
    virtual void step(float dt) = 0;
    // Applies the state at progress t: 0 at the start, 1 at the end (easing may go beyond both).
    virtual void update(float t);

    [[nodiscard]] Node* getTarget() const { return m_target; }
    // The node the action was started on; it stays set after stop(), for identification.
    [[nodiscard]] Node* getOriginalTarget() const { return m_originalTarget; }
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int getTag() const { return m_tag; }

protected:
    Action() = default;

    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return m_duration; }

protected:
    float m_duration = 0.0f;
};

// An action that runs over its duration. Time is accumulated in double precision and the end is reached on
// the frame whose accumulated time comes within kTimeEpsilon of the duration, so a duration that is a whole
// number of frames ends on exactly that frame.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] double getElapsed() const { return m_elapsed; }

protected:
    double m_elapsed = 0.0;
};

// An action that happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return m_done; }

protected:
    bool m_done = false;
};

} // namespace fw
