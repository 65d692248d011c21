/*
 * Shows a window onto a container node and scrolls by moving that container, whose position is the
 * content offset. A finger moves it through followFinger; animations and flings move it through
 * stepMotion, which runs under one scheduled key and looks at m_motion to choose between them.
 * These paths meet in moveContainer, which notifies the delegate. Since the delegate may stop the
 * motion, start another or release the view, the callers hold a reference and check their state
 * again after a move where they go on working.
 */
#include "fw/ui/ScrollView.h"

#include "fw/base/Log.h"
#include "fw/events/EventDispatcher.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/events/Touch.h"
#include "fw/render/Renderer.h"
#include "fw/scene/Runtime.h"
#include "fw/scheduler/FrameRate.h"
#include "fw/scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {
// Animation and fling share this key, so switching from one to the other never leaves two steppers
// running.
const std::string kMotionKey = "scroll view motion";
// Flings advance in steps of this fixed length, so their slowing does not depend on how long each
// frame takes.
constexpr double kStep = kFrameSeconds;

uint64_t currentFrame() {
    return Runtime::getInstance().getTotalFrames();
}
} // namespace

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return makeAutoreleasedWith<ScrollView>(&ScrollView::initWithViewSize, viewSize, container);
}

bool ScrollView::init() {
    return initWithViewSize(Size(), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Node::init()) return false;
    if (!container) container = Node::create();
    if (!container) return false;
    if (container->getParent()) {
        log("scroll view", "the container \"%s\" already has a parent", container->getName().c_str());
        return false;
    }
    m_container = container;
    // The offset limits take the container's position as its lower left corner, which holds only
    // with a zero anchor.
    m_container->setAnchorPoint(Vec2::zero());
    m_container->setPosition(Vec2::zero());
    // Must be the base version: m_container is already set, so this class's addChild would add the
    // container to itself.
    Node::addChild(container, 0);
    setViewSize(viewSize);
    return true;
}

// The node's own content size is the view size; the size that setContentSize and getContentSize
// deal with is the container's.
void ScrollView::setViewSize(const Size& size) {
    m_viewSize = size;
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (m_container) m_container->setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    static const Size kNone;
    return m_container ? m_container->getContentSize() : kNone;
}

// Limits finger drags, and so the flings that follow them; offsets set by code may still move both
// axes.
void ScrollView::setDirection(ScrollDirection direction) {
    m_direction = direction;
}

Vec2 ScrollView::getContentOffset() const {
    return m_container ? m_container->getPosition() : Vec2();
}

// The lowest offset in each axis, with the zoom counted in. A 300x200 view on 500x600 content
// gives (-200, -400). Content only 150 high gives y 50, which holds it against the top edge.
Vec2 ScrollView::minContainerOffset() const {
    if (!m_container) return {};
    const Size& content = m_container->getContentSize();
    float width = content.width * m_container->getScaleX();
    float height = content.height * m_container->getScaleY();
    return {std::min(0.0f, m_viewSize.width - width), m_viewSize.height - height};
}

// The y limit rises with the minimum when the content is shorter than the view, so low never
// exceeds high, as std::clamp requires.
Vec2 ScrollView::maxContainerOffset() const {
    return {0.0f, std::max(0.0f, minContainerOffset().y)};
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    Vec2 low = minContainerOffset();
    Vec2 high = maxContainerOffset();
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

void ScrollView::moveContainer(const Vec2& offset) {
    // An unchanged offset is not reported to the delegate.
    if (!m_container || m_container->getPosition() == offset) return;
    m_container->setPosition(offset);
    onScroll();
}

void ScrollView::onScroll() {
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void ScrollView::onZoom() {
    if (m_delegate) m_delegate->scrollViewDidZoom(this);
}

void ScrollView::setContentOffset(const Vec2& offset, Animated animated) {
    Vec2 target = m_bounceable ? offset : clampOffset(offset);
    if (animated == Animated::Yes) {
        setContentOffsetInDuration(target, kAnimatedScrollDuration);
        return;
    }
    RefPtr<ScrollView> keep(this);
    // Stopping comes before the move, so a scroll that the delegate starts in response is not
    // cancelled.
    stopScrolling();
    moveContainer(target);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    Vec2 target = m_bounceable ? offset : clampOffset(offset);
    // Written as a negation so that NaN, like zero and negative times, jumps straight to the
    // target.
    if (!(seconds > 0.0f)) {
        setContentOffset(target, Animated::No);
        return;
    }
    // Starting from the current offset lets a new call redirect a running animation without a
    // jump.
    m_animationFrom = getContentOffset();
    m_animationTo = target;
    m_animationDuration = seconds;
    m_animationElapsed = 0.0;
    startMotion(Motion::Animation);
}

void ScrollView::startMotion(Motion motion) {
    m_motion = motion;
    m_stepTime = 0.0;
    // Already scheduled when a fling turns into a bounce from inside stepMotion; the same callback
    // then carries on with the new motion.
    if (!isScheduled(kMotionKey)) schedule([this](float dt) { stepMotion(dt); }, kMotionKey);
}

void ScrollView::stopScrolling() {
    m_motion = Motion::None;
    m_velocity = Vec2();
    unschedule(kMotionKey);
}

void ScrollView::stepMotion(float dt) {
    // The delegate may remove this view from inside a notification.
    RefPtr<ScrollView> keep(this);
    if (m_motion == Motion::Animation) {
        m_animationElapsed += dt;
        // The last step lands on the exact target instead of an interpolated point, and stops
        // first so that the delegate can begin another scroll.
        if (m_animationElapsed + kTimeEpsilon >= m_animationDuration) {
            Vec2 target = m_animationTo;
            stopScrolling();
            moveContainer(target);
        } else {
            float t = static_cast<float>(m_animationElapsed / m_animationDuration);
            moveContainer(m_animationFrom.lerp(m_animationTo, t));
        }
        return;
    }
    if (m_motion == Motion::Fling) {
        m_stepTime += dt;
        // A frame lasting two and a half steps runs two and keeps the half for the next frame. The
        // motion is tested each time because a step may settle or the delegate may stop it.
        while (m_motion == Motion::Fling && m_stepTime + kTimeEpsilon >= kStep) {
            m_stepTime -= kStep;
            stepFling();
        }
        return;
    }
    stopScrolling();
}

// Moves by one step's velocity, then slows it. Without bouncing, an axis that hits its limit loses
// its speed while the other keeps going.
void ScrollView::stepFling() {
    Vec2 next = getContentOffset() + m_velocity;
    if (!m_bounceable) {
        Vec2 clamped = clampOffset(next);
        if (clamped.x != next.x) m_velocity.x = 0.0f;
        if (clamped.y != next.y) m_velocity.y = 0.0f;
        next = clamped;
    }
    moveContainer(next);
    // The delegate may have stopped or replaced the fling during the move; slowing or settling now
    // would disturb what it started.
    if (m_motion != Motion::Fling) return;
    Vec2 offset = getContentOffset();
    Vec2 inRange = clampOffset(offset);
    // Each axis is damped on its own: one pulled past its limit uses the overscroll factor while
    // the other still glides.
    m_velocity.x *= inRange.x == offset.x ? kDecelerationRate : kOverscrollDamping;
    m_velocity.y *= inRange.y == offset.y ? kDecelerationRate : kOverscrollDamping;
    if (std::fabs(m_velocity.x) < kMinFlingSpeed && std::fabs(m_velocity.y) < kMinFlingSpeed) settle();
}

// Ends a drag or fling: content within its limits stops where it is, content beyond them is
// animated back to the nearest allowed offset.
void ScrollView::settle() {
    m_velocity = Vec2();
    Vec2 offset = getContentOffset();
    Vec2 target = clampOffset(offset);
    if (target == offset) {
        stopScrolling();
        return;
    }
    m_animationFrom = offset;
    m_animationTo = target;
    m_animationDuration = kBounceDuration;
    m_animationElapsed = 0.0;
    startMotion(Motion::Animation);
}

void ScrollView::setZoomScale(float scale) {
    if (!m_container) return;
    if (!(scale > 0.0f)) {
        log("scroll view", "zoom scale %g refused", static_cast<double>(scale));
        return;
    }
    // Both axes are compared because the container may have been scaled unevenly; a real change is
    // needed to notify the delegate.
    if (scale == m_container->getScaleX() && scale == m_container->getScaleY()) return;
    m_container->setScale(scale);
    RefPtr<ScrollView> keep(this);
    onZoom();
}

float ScrollView::getZoomScale() const {
    return m_container ? m_container->getScaleX() : 1.0f;
}

void ScrollView::setTouchEnabled(bool enabled) {
    if (enabled == m_touchEnabled) return;
    m_touchEnabled = enabled;
    if (!enabled)
        m_listener.reset();
    else if (m_running)
        registerListener();
}

void ScrollView::setSwallowTouches(bool swallow) {
    m_swallowTouches = swallow;
    // Updates the live listener; the stored flag serves the next registration, which creates a new
    // one.
    if (m_listener) m_listener->setSwallowTouches(swallow);
}

void ScrollView::registerListener() {
    if (m_listener.isRegistered()) return;
    auto* listener = EventListenerTouchOneByOne::createBoundTo(this);
    listener->setSwallowTouches(m_swallowTouches);
    m_listener = TouchListenerRegistration::withSceneGraphPriority(
        Runtime::getInstance().getEventDispatcher(), listener, this);
}

bool ScrollView::isShownWithAncestors() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

bool ScrollView::containsWindowPoint(const Vec2& windowPoint) const {
    // Testing in the view's own space keeps the hit area right when the view or an ancestor is
    // moved or scaled.
    return Rect(0, 0, m_viewSize.width, m_viewSize.height).containsPoint(convertToNodeSpace(windowPoint));
}

bool ScrollView::isTrackingTouch(const Touch* touch) const {
    return touch && m_tracking && touch->getId() == m_touchId;
}

Vec2 ScrollView::alongDirection(const Vec2& delta) const {
    switch (m_direction) {
    case ScrollDirection::Horizontal:
        return {delta.x, 0.0f};
    case ScrollDirection::Vertical:
        return {0.0f, delta.y};
    case ScrollDirection::Both:
        break;
    }
    return delta;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!touch || !m_container || !isShownWithAncestors() || !containsWindowPoint(touch->getLocation()))
        return false;
    // The finger catches content that is still moving.
    stopScrolling();
    m_tracking = true;
    m_touchMoved = false;
    m_touchId = touch->getId();
    m_touchStart = touch->getLocation();
    m_lastTouch = m_touchStart;
    m_offsetAtTouchStart = getContentOffset();
    m_lastMoveFrame = currentFrame();
    m_offsetBeforeMoveFrame = m_offsetAtTouchStart;
    // The span divides the velocity, so it starts at 1; later it is set only from two differing
    // frame numbers and cannot become 0.
    m_moveSpan = 1;
    m_velocity = Vec2();
    return true;
}

void ScrollView::followFinger(const Vec2& windowPoint) {
    // The content follows the finger from where it went down, so a touch delivered twice moves it once.
    if (windowPoint == m_lastTouch) return;
    m_lastTouch = windowPoint;
    uint64_t frame = currentFrame();
    // The first move in a new frame records the offset before that frame's moves. If the last move
    // was in frame 10 at x -20 and frame 12 brings x to -50, the velocity is -30 / 2 = -15 a
    // frame.
    if (frame != m_lastMoveFrame) {
        m_offsetBeforeMoveFrame = getContentOffset();
        m_moveSpan = frame - m_lastMoveFrame;
        m_lastMoveFrame = frame;
    }
    if (!m_touchMoved) {
        // Small jitters do not scroll. Once the threshold is passed, the content catches up the
        // whole distance, since the delta is measured from the touch start.
        if (windowPoint.distance(m_touchStart) <= kScrollThreshold) return;
        m_touchMoved = true;
    }
    // Both points are converted, so the view's position cancels out and only its scale and
    // rotation count: in a view scaled by 2, a drag of 20 moves the content by 10.
    Vec2 delta = alongDirection(convertToNodeSpace(windowPoint) - convertToNodeSpace(m_touchStart));
    Vec2 target = m_offsetAtTouchStart + delta;
    moveContainer(m_bounceable ? target : clampOffset(target));
    // Taken from the offset actually reached, so dragging against a hard limit builds up no speed.
    m_velocity = (getContentOffset() - m_offsetBeforeMoveFrame) / static_cast<float>(m_moveSpan);
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!isTrackingTouch(touch)) return;
    RefPtr<ScrollView> keep(this);
    followFinger(touch->getLocation());
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (!isTrackingTouch(touch)) return;
    RefPtr<ScrollView> keep(this);
    followFinger(touch->getLocation());
    // A notification during the last move may have ended the tracking through cancelTouchTracking
    // or onExit.
    if (!m_tracking) return;
    m_tracking = false;
    // A finger that rested for more than a frame before lifting throws nothing.
    bool fling = m_touchMoved && currentFrame() - m_lastMoveFrame <= 1 && m_velocity != Vec2();
    // With the last move in frame 12, lifting in frame 13 can still fling, while lifting in frame
    // 14 settles.
    if (fling)
        startMotion(Motion::Fling);
    else
        settle();
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (!isTrackingTouch(touch)) return;
    cancelTouchTracking();
}

// Never flings: the content stays where the finger left it or returns to its limits.
void ScrollView::cancelTouchTracking() {
    if (!m_tracking) return;
    m_tracking = false;
    RefPtr<ScrollView> keep(this);
    settle();
}

void ScrollView::addChild(Node* child, int localZOrder) {
    // Children given to the view land in the container, so they scroll and zoom with it.
    if (m_container)
        m_container->addChild(child, localZOrder);
    else
        Node::addChild(child, localZOrder);
}

void ScrollView::removeChild(Node* child, Cleanup cleanup) {
    if (!child) return;
    // The container is refused because offsets, limits and later children all depend on it.
    if (child == m_container.get()) {
        log("scroll view", "the container cannot be removed");
        return;
    }
    if (m_container && child->getParent() == m_container.get())
        m_container->removeChild(child, cleanup);
    else
        Node::removeChild(child, cleanup);
}

void ScrollView::removeAllChildren(Cleanup cleanup) {
    // Empties the container but leaves it attached to the view.
    if (m_container) m_container->removeAllChildren(cleanup);
}

void ScrollView::onEnter() {
    Node::onEnter();
    if (m_touchEnabled) registerListener();
}

// Ends touch handling only; a motion in progress stays scheduled until cleanup() stops it.
void ScrollView::onExit() {
    m_listener.reset();
    m_tracking = false;
    Node::onExit();
}

void ScrollView::cleanup() {
    stopScrolling();
    m_tracking = false;
    Node::cleanup();
}

void ScrollView::visit(Renderer& renderer, const DrawState& parentState) {
    if (!m_visible) return;
    if (!m_clipping) {
        Node::visit(renderer, parentState);
        return;
    }
    AffineTransform toWorld = parentState.transform.concat(getNodeToParentTransform());
    // Lives to the end of the function, so the clip covers the whole visit below. The rectangle is
    // the view's, taken through the parent's and then the node's own transform.
    ClipScope clip(renderer, toWorld.apply(Rect(0, 0, m_viewSize.width, m_viewSize.height)));
    Node::visit(renderer, parentState);
}

} // namespace fw
