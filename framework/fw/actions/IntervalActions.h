#pragma once

#include "fw/actions/Action.h"
#include "fw/math/Color.h"
#include "fw/math/Vec2.h"

#include <cstdint>

namespace fw {

// Moves the node by `delta`. It adds to the position relative to where it last put the node, so that other
// changes made meanwhile (another move running in parallel, a drag) add up instead of being overwritten.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy() = default;
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_delta;
    Vec2 m_start;
    Vec2 m_previous;
};

// Moves the node in a straight line to `position`, where it ends exactly.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo() = default;
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 m_end;
};

// Scales the node from its scale at the start to the given one.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo() = default;
    bool init(float duration, float scale) { return init(duration, scale, scale); }
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_startX = 1.0f;
    float m_startY = 1.0f;
    float m_endX = 1.0f;
    float m_endY = 1.0f;
};

// Multiplies the node's scale at the start by the given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy() = default;
    bool init(float duration, float factor) { return init(duration, factor, factor); }
    bool init(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;

private:
    float m_factorX = 1.0f;
    float m_factorY = 1.0f;
};

// Turns the node the short way to `degrees`: the change is the difference from the start rotation normalised
// into [-180, 180], and the rotation ends at exactly start + change (so it may leave [0, 360)).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo() = default;
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_end = 0.0f;
    float m_start = 0.0f;
    float m_change = 0.0f;
};

// Turns the node by `degrees` (positive = clockwise).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy() = default;
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_angle = 0.0f;
    float m_start = 0.0f;
};

// Changes the node's own opacity from its value at the start to `opacity`.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo() = default;
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    uint8_t m_start = 255;
    uint8_t m_end = 255;
};

// Fades to full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn() = default;
    bool init(float duration) { return FadeTo::init(duration, 255); }
};

// Fades to full transparency.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut() = default;
    bool init(float duration) { return FadeTo::init(duration, 0); }
};

// Changes the node's own colour from its value at the start to `color`.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    TintTo() = default;
    bool init(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B m_start;
    Color3B m_end;
};

// Moves the node by `delta` in `jumps` hops of `height` points: the y offset of a hop is
// height · 4 · f · (1 − f), f being the progress within the hop. Adds up with other changes like MoveBy.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy() = default;
    bool init(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    [[nodiscard]] float hopHeight(float t) const;

    Vec2 m_delta;
    float m_height = 0.0f;
    int m_jumps = 1;
    Vec2 m_start;
    Vec2 m_previous;
};

// Jumps to `position`, where it lands exactly.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo() = default;
    bool init(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 m_end;
};

// Does nothing for its duration; a pause inside a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime() = default;
    bool init(float duration);
};

} // namespace fw
