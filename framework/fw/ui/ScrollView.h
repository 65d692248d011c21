#pragma once

#include "fw/base/RefPtr.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/events/ListenerRegistration.h"
#include "fw/scene/Node.h"

#include <cstdint>

namespace fw {

class Event;
class ScrollView;
class Touch;

// Hears about a scroll view's content moving or being zoomed.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // After every change of the content offset: a drag, a fling step, an animation step, an explicit set.
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

enum class ScrollDirection { Horizontal, Vertical, Both };
enum class Animated { No, Yes };

// A window onto a larger content node (the container). The view rectangle is (0, 0, view size) in the scroll
// view's space and is what the content is clipped to; the container's position is the content offset. A
// finger that goes down inside the view drags the content once it has moved more than kScrollThreshold;
// on release the content keeps its speed and slows down in fixed steps of 1/60 s, and with bouncing on it
// springs back into the offset range. Content shorter than the view sits at the top-left of the view.
class ScrollView : public Node {
public:
    // Window points a finger travels before the gesture counts as a scroll rather than a tap.
    static constexpr float kScrollThreshold = 7.0f;
    // Share of the fling speed kept per 1/60 s step, inside the offset range and beyond it.
    static constexpr float kDecelerationRate = 0.95f;
    static constexpr float kOverscrollDamping = 0.5f;
    // A fling ends once its speed falls below this many points per step.
    static constexpr float kMinFlingSpeed = 0.5f;
    static constexpr float kAnimatedScrollDuration = 0.15f;
    static constexpr float kBounceDuration = 0.2f;

    ScrollView();
    ~ScrollView() override;
    // A view of `viewSize` onto `container` (a new empty node when null), scrolling both ways.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    virtual void setViewSize(const Size& size);
    [[nodiscard]] const Size& getViewSize() const { return m_viewSize; }
    [[nodiscard]] Node* getContainer() const { return m_container.get(); }

    // Sets the size of the content, i.e. of the container. The scroll view's own node size, which hit tests
    // and bounding boxes use, is its view size.
    void setContentSize(const Size& size) override;
    // The size of the content (this hides Node's, which gives the view size through a Node pointer).
    [[nodiscard]] const Size& getContentSize() const;

    virtual void setDirection(ScrollDirection direction);
    [[nodiscard]] ScrollDirection getDirection() const { return m_direction; }
    // With bouncing off the content never leaves the offset range.
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    [[nodiscard]] bool isBounceable() const { return m_bounceable; }
    void setClippingToBounds(bool clipping) { m_clipping = clipping; }
    [[nodiscard]] bool isClippingToBounds() const { return m_clipping; }
    // Not owned.
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] ScrollViewDelegate* getDelegate() const { return m_delegate; }

    // Moves the content; without bouncing the offset is first clamped into the range. An animated move takes
    // kAnimatedScrollDuration. Either stops a fling or an animation in progress.
    void setContentOffset(const Vec2& offset, Animated animated = Animated::No);
    // Moves the content in a straight line, reaching the offset exactly after `seconds`.
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    [[nodiscard]] Vec2 getContentOffset() const;
    // The offset range: the minimum shows the right and top ends of the content, the maximum the left and
    // bottom.
    [[nodiscard]] Vec2 minContainerOffset() const;
    [[nodiscard]] Vec2 maxContainerOffset() const;
    [[nodiscard]] Vec2 clampOffset(const Vec2& offset) const;
    // A fling, a bounce or an animated move is under way.
    [[nodiscard]] bool isScrolling() const { return m_motion != Motion::None; }
    // Stops a fling, a bounce or an animated move where the content is.
    void stopScrolling();

    // Scales the container about its origin and tells the delegate.
    void setZoomScale(float scale);
    [[nodiscard]] float getZoomScale() const;

    // With touch off the scroll view registers no listener of its own; its handlers can still be called.
    void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return m_touchEnabled; }
    // Whether the view's own listener keeps the touches it claims from the listeners after it (on by
    // default).
    void setSwallowTouches(bool swallow);
    [[nodiscard]] bool isSwallowTouches() const { return m_swallowTouches; }

    // The handlers of the view's own listener, public so that a parent that routes touches itself can drive
    // the view with its own touches. Began claims a touch inside the view rectangle of a view that is shown
    // with all its ancestors; a new touch takes over from one still being tracked.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Stops following the tracked finger now: no fling, the content springs back into range if it is out.
    virtual void cancelTouchTracking();
    // A finger is being tracked.
    [[nodiscard]] bool isDragging() const { return m_tracking; }
    // The current (or last) gesture moved past the threshold, so it is a scroll and not a tap.
    [[nodiscard]] bool isTouchMoved() const { return m_touchMoved; }
    [[nodiscard]] bool isTrackingTouch(const Touch* touch) const;
    [[nodiscard]] bool containsWindowPoint(const Vec2& windowPoint) const;

    // Children go into the container.
    using Node::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, Cleanup cleanup = Cleanup::Yes) override;
    void removeAllChildren(Cleanup cleanup = Cleanup::Yes) override;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const DrawState& parentState) override;

protected:
    // Runs after every change of the content offset; tells the delegate.
    virtual void onScroll();
    virtual void onZoom();
    // Moves the container and runs onScroll when the offset changed.
    void moveContainer(const Vec2& offset);

private:
    enum class Motion { None, Fling, Animation };

    [[nodiscard]] bool isShownWithAncestors() const;
    [[nodiscard]] Vec2 alongDirection(const Vec2& delta) const;
    void registerListener();
    void followFinger(const Vec2& windowPoint);
    void startMotion(Motion motion);
    void stepMotion(float dt);
    void stepFling();
    // Ends a gesture or a fling: springs back into range when out of it, else stops.
    void settle();

    RefPtr<Node> m_container;
    Size m_viewSize;
    ScrollDirection m_direction = ScrollDirection::Both;
    bool m_bounceable = true;
    bool m_clipping = true;
    ScrollViewDelegate* m_delegate = nullptr;

    TouchListenerRegistration m_listener;
    bool m_touchEnabled = true;
    bool m_swallowTouches = true;

    bool m_tracking = false;
    bool m_touchMoved = false;
    int m_touchId = 0;
    Vec2 m_touchStart;
    Vec2 m_lastTouch;
    Vec2 m_offsetAtTouchStart;
    // Fling speed sampling: frame of the last finger move, offset before that frame's moves, frames spanned.
    uint64_t m_lastMoveFrame = 0;
    Vec2 m_offsetBeforeMoveFrame;
    uint64_t m_moveSpan = 1;

    Motion m_motion = Motion::None;
    Vec2 m_velocity;
    double m_stepTime = 0.0;
    Vec2 m_animationFrom;
    Vec2 m_animationTo;
    double m_animationDuration = 0.0;
    double m_animationElapsed = 0.0;
};

} // namespace fw
