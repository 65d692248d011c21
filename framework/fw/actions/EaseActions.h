#pragma once

#include "fw/actions/Action.h"
#include "fw/base/RefPtr.h"

namespace fw {

// Runs an interval action along a curve of time: update(t) becomes inner->update(ease(t)). The curve maps 0
// to 0 and 1 to 1 exactly; in between it may leave [0, 1].
class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] ActionInterval* getInnerAction() const { return m_inner.get(); }

protected:
    [[nodiscard]] virtual float ease(float t) const = 0;

private:
    RefPtr<ActionInterval> m_inner;
};

// Backs up a little before going: t² · ((s + 1) · t − s), s = 1.70158.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn() = default;

protected:
    [[nodiscard]] float ease(float t) const override;
};

// Overshoots a little before settling: the mirror of EaseBackIn.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut() = default;

protected:
    [[nodiscard]] float ease(float t) const override;
};

// Starts slowly: t^rate (rate > 0).
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn() = default;
    bool init(ActionInterval* action, float rate);

protected:
    [[nodiscard]] float ease(float t) const override;

private:
    float m_rate = 1.0f;
};

// Ends slowly: t^(1 / rate) (rate > 0).
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut() = default;
    bool init(ActionInterval* action, float rate);

protected:
    [[nodiscard]] float ease(float t) const override;

private:
    float m_rate = 1.0f;
};

// Starts and ends slowly along half a cosine wave.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut() = default;

protected:
    [[nodiscard]] float ease(float t) const override;
};

} // namespace fw
