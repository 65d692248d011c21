/*
 * Drives a ScrollView with simulated touches and fixed frame steps, and checks its offset,
 * clipping, zoom, touch claiming and delegate calls. In the fixture a touch passes through the
 * event dispatcher to the view, which moves its container and reports to the recorder; a touch the
 * view lets through reaches a backstop listener that counts it. Touches sent through the harness
 * and animations take effect as frames are stepped, so input is followed by a step before the
 * offset is read. An offset is the container's position in the view: a finger moving up or right
 * raises it, and larger content has a range from a negative minimum to zero.
 */
#include "fw/base/Log.h"
#include "fw/base/RefPtr.h"
#include "fw/events/EventDispatcher.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/events/Touch.h"
#include "fw/image/Image.h"
#include "fw/render/Surface.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/Harness.h"
#include "fw/testing/LogCapture.h"
#include "fw/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace fw;
using fw::testing::Harness;

namespace {

using fw::testing::LogCapture;

// Counts the view's callbacks. The optional hook runs inside the scroll callback, after the count,
// so a test can change the scene while the view is still in the middle of moving.
struct Recorder : ScrollViewDelegate {
    int scrolls = 0;
    int zooms = 0;
    std::function<void(ScrollView*)> onScroll;
    void scrollViewDidScroll(ScrollView* view) override {
        ++scrolls;
        if (onScroll) onScroll(view);
    }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
};

// A 100 × 100 view at (50, 50) of a 200 × 200 window onto 300 × 400 of content.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = ScrollView::create(Size(100, 100));
        view->setPosition({50, 50});
        view->setContentSize(Size(300, 400));
        view->setDelegate(&recorder);
        h.scene()->addChild(view);
        // The backstop stands behind the view in the dispatch order and returns false, so it
        // claims nothing itself. Its counter therefore rises just for touches that the view
        // neither refused to pass on nor swallowed.
        EventListenerTouchOneByOne* backstop = EventListenerTouchOneByOne::create();
        backstop->onTouchBegan = [this](Touch*, Event*) {
            ++backstopBegans;
            return false;
        };
        h.director().getEventDispatcher().addEventListenerWithFixedPriority(backstop, 1);
    }

    // Finger down at `from`, then one move per frame along the way to `to`, finger still down.
    void drag(Vec2 from, Vec2 to, int moves) {
        // Each touch event gets a frame of its own, so the view sees a speed as well as a path:
        // from y 100 to 150 in 2 moves gives 125 and then 150, or 25 points per frame. The last
        // lerp factor is exactly 1, so the finger ends on `to`. The caller lifts it.
        h.touchDown(from);
        h.stepFrames(1);
        for (int i = 1; i <= moves; ++i) {
            h.touchMove(from.lerp(to, float(i) / float(moves)));
            h.stepFrames(1);
        }
    }

    Harness h{Size(200, 200)};
    Recorder recorder;
    ScrollView* view = nullptr;
    int backstopBegans = 0;
};

// The y offsets of a vertical fling of `speed` points per frame, from its release until it stops.
std::vector<float> flingTrajectory(float speed) {
    // A harness of its own makes each call independent of the calls before it, which the
    // comparison of two whole runs relies on. Content 5000 points high that starts at -2500 leaves
    // room on both sides, so no edge disturbs the fling.
    Harness h{Size(200, 200)};
    ScrollView* view = ScrollView::create(Size(100, 100));
    view->setPosition({50, 50});
    view->setContentSize(Size(100, 5000));
    view->setDirection(ScrollDirection::Vertical);
    view->setContentOffset({0, -2500});
    h.scene()->addChild(view);
    h.touchDown({100, 60});
    h.stepFrames(1);
    for (int i = 1; i <= 5; ++i) {
        h.touchMove({100, 60 + speed * float(i)});
        h.stepFrames(1);
    }
    // The finger lifts with no resting frame after its last move, so the speed of the drag is
    // carried into the fling.
    h.touchUp({100, 60 + speed * 5});
    std::vector<float> offsets;
    // The first step is taken without asking isScrolling(), because the release still has to be
    // delivered in a frame. The limit of 600 frames ends the loop if the fling does not stop, and
    // the check after the loop then fails.
    for (int frame = 0; frame < 600 && (frame == 0 || view->isScrolling()); ++frame) {
        h.stepFrames(1);
        offsets.push_back(view->getContentOffset().y);
    }
    EXPECT_FALSE(view->isScrolling());
    return offsets;
}

// Builds a sprite from a colour function, written as four bytes per pixel in the order red, green,
// blue, alpha. The zero anchor puts the sprite's lower left corner on its parent's origin, so
// scene positions can be converted to image columns by subtraction alone.
Sprite* solidSprite(int w, int h, const std::function<Color4B(int x, int y)>& color) {
    RefPtr<Image> image = Image::create();
    image->initWithSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = color(x, y);
            uint8_t* p = image->getData() + (y * w + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    Sprite* sprite = Sprite::createWithImage(*image);
    sprite->setAnchorPoint(Vec2::zero());
    return sprite;
}

// Takes y from the bottom, as the scene does, while the surface stores its top row first: in a
// surface 200 high, y 60 is row 139. The stride is in bytes, so the row is found with a byte
// pointer before the pixel is read as a 32-bit word.
uint32_t pixelAt(const Surface& s, int x, int y) {
    const auto* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(s.getPixels()) +
                                                        (s.getHeight() - 1 - y) * s.getStrideBytes());
    return row[x];
}

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlack = 0xFF000000u;

} // namespace

// The minimum offset is the view size less the zoomed content size: 100 - 300 = -200 across and
// 100 - 400 = -300 down. At zoom 0.5 this gives -50 and -100. Content shorter than the view has
// one allowed y, 100 - 60 = 40, which pins it to the top, and narrow content is pinned to x 0.
TEST_F(ScrollViewTest, OffsetRangeKeepsShortContentAtTheTopLeft) {
    struct Case {
        Size content;
        float zoom;
        Vec2 min, max;
    };
    const Case cases[] = {
        {{300, 400}, 1.0f, {-200, -300}, {0, 0}},
        {{50, 60}, 1.0f, {0, 40}, {0, 40}},
        {{300, 60}, 1.0f, {-200, 40}, {0, 40}},
        {{300, 400}, 0.5f, {-50, -100}, {0, 0}},
    };
    for (const Case& c : cases) {
        view->setContentSize(c.content);
        view->setZoomScale(c.zoom);
        // The content size is reported unscaled, so setting a zoom must not change it.
        EXPECT_EQ(view->getContentSize(), c.content);
        EXPECT_EQ(view->minContainerOffset(), c.min);
        EXPECT_EQ(view->maxContainerOffset(), c.max);
    }
    view->setZoomScale(1.0f);
    view->setContentSize(Size(300, 400));
    EXPECT_EQ(view->clampOffset({10, -500}), Vec2(0, -300));
    EXPECT_EQ(view->clampOffset({-20, -30}), Vec2(-20, -30));
    // The node itself keeps the view size, so boxes and dumps show what is on screen.
    EXPECT_EQ(static_cast<Node*>(view)->getContentSize(), Size(100, 100));
}

TEST_F(ScrollViewTest, TheContentFollowsTheFingerAlongTheDirectionOnceItPassesTheThreshold) {
    struct Case {
        ScrollDirection direction;
        Vec2 moved;
    };
    for (const Case& c :
         {Case{ScrollDirection::Vertical, {0, 60}}, Case{ScrollDirection::Horizontal, {30, 0}},
          Case{ScrollDirection::Both, {30, 60}}}) {
        SCOPED_TRACE(int(c.direction));
        view->setDirection(c.direction);
        view->setContentOffset({-100, -150});
        h.touchDown({100, 100});
        h.stepFrames(1);
        // This move is about 5.8 points long and stays under the threshold: the touch is tracked
        // as a drag, but nothing scrolls yet.
        h.touchMove({103, 105});
        h.stepFrames(1);
        EXPECT_TRUE(view->isDragging());
        EXPECT_FALSE(view->isTouchMoved());
        EXPECT_EQ(view->getContentOffset(), Vec2(-100, -150));
        h.touchMove({130, 160});
        h.stepFrames(1);
        EXPECT_TRUE(view->isTouchMoved());
        // Once past the threshold, the content catches up with the whole way from the touch-down
        // point, not just the part beyond the threshold. Thus (30, 60) in full is added, less the
        // axis that the direction locks.
        EXPECT_EQ(view->getContentOffset(), Vec2(-100, -150) + c.moved);
        // A finger that rests before lifting throws nothing.
        h.stepFrames(3);
        h.touchUp({130, 160});
        h.stepFrames(60);
        EXPECT_FALSE(view->isDragging());
        EXPECT_FALSE(view->isScrolling());
        EXPECT_EQ(view->getContentOffset(), Vec2(-100, -150) + c.moved);
        EXPECT_EQ(backstopBegans, 0);
    }
}

TEST_F(ScrollViewTest, WithoutBounceTheOffsetIsClampedWithBounceItSpringsBack) {
    view->setDirection(ScrollDirection::Vertical);
    view->setBounceable(false);
    drag({100, 100}, {100, 150}, 2); // pushes the content up, past its maximum offset of 0
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // The offset follows the finger's distance from where it went down, not from the last clamped
    // position: 60 - 100 = -40. Adding up single moves would give 60 - 150 = -90 instead.
    h.touchMove({100, 60});
    h.stepFrames(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -40));
    h.touchUp({100, 60});
    h.stepFrames(3);
    view->setContentOffset({0, 80});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // A fling into the edge stops on it.
    view->setContentOffset({0, -60});
    drag({100, 60}, {100, 110}, 2);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -10));
    h.touchUp({100, 110});
    // The drag ends at -60 + 50 = -10 with 25 points per frame, so the next step would cross the
    // edge. The offset is checked after every frame because an overshoot that was corrected later
    // would not show in the final value.
    for (int i = 0; i < 60; ++i) {
        h.stepFrames(1);
        ASSERT_LE(view->getContentOffset().y, 0.0f);
    }
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(view->isScrolling());

    view->setBounceable(true);
    // With bounce on, the same drag is let through to 50. The two resting frames before the
    // release take the speed away, so what follows is the spring back alone, without a fling mixed
    // in.
    drag({100, 100}, {100, 150}, 2);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 50));
    h.stepFrames(2);
    h.touchUp({100, 150});
    h.stepFrames(6);
    float halfway = view->getContentOffset().y;
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 50.0f);
    h.stepFrames(6); // kBounceDuration is 12 frames
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(view->isScrolling());

    // A fling into the edge overshoots, then settles exactly on it.
    view->setContentOffset({0, -60});
    // Four moves of 25 points bring the offset to -60 + 100 = 40 at the release. A furthest value
    // above 40 therefore comes from the fling and not from the finger.
    drag({100, 60}, {100, 160}, 4);
    h.touchUp({100, 160});
    float furthest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        h.stepFrames(1);
        furthest = std::max(furthest, view->getContentOffset().y);
    }
    EXPECT_GT(furthest, 40.0f);
    EXPECT_LT(furthest, 120.0f); // beyond the edge the speed dies quickly
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(view->isScrolling());
}

TEST(ScrollViewFling, DeceleratesInFixedStepsAndRepeatsExactly) {
    std::vector<float> first = flingTrajectory(10.0f);
    ASSERT_GT(first.size(), 10u);
    const float released = -2500.0f + 50.0f;
    // The huge starting value lets the first step pass the comparison with its predecessor. From
    // then on no step may be longer than the one before it or go backwards.
    float previousStep = 1e9f;
    float previous = released;
    for (float offset : first) {
        float step = offset - previous;
        EXPECT_GE(step, 0.0f);
        EXPECT_LE(step, previousStep);
        previousStep = step;
        previous = offset;
    }
    EXPECT_NEAR(first.front() - released, 10.0f, 1e-3f); // the release frame keeps the last frame's speed
    const float travel = first.back() - released;
    EXPECT_GT(travel, 150.0f);
    EXPECT_LT(travel, 200.0f);
    EXPECT_LT(first.size(), 120u);
    // The vectors are compared for exact float equality, so the deceleration may depend on nothing
    // but the frame steps; any use of real time would show here.
    EXPECT_EQ(flingTrajectory(10.0f), first);
    EXPECT_GT(flingTrajectory(20.0f).back() - released, 1.8f * travel);
}

// Durations are counted in frames of 1/60 second: 0.5 seconds is 30 frames, so frame 29 is still
// short and frame 30 is exactly on target. The count of 30 scroll callbacks shows one call per
// frame and none for starting the animation.
TEST_F(ScrollViewTest, AnimatedOffsetsLandExactlyWhenTheirTimeIsUp) {
    const Vec2 target(-50, -120);
    view->setContentOffsetInDuration(target, 0.5f);
    h.stepFrames(29);
    Vec2 almost = view->getContentOffset();
    EXPECT_NE(almost, target);
    EXPECT_LT(almost.x, 0.0f);
    EXPECT_GT(almost.x, -50.0f);
    EXPECT_TRUE(view->isScrolling());
    h.stepFrames(1);
    EXPECT_EQ(view->getContentOffset(), target);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_EQ(recorder.scrolls, 30);

    view->setContentOffset({-200, -300}, Animated::Yes);
    h.stepFrames(8);
    EXPECT_NE(view->getContentOffset(), Vec2(-200, -300));
    h.stepFrames(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(-200, -300));

    // A finger catches an animation: the content stays where it was.
    view->setContentOffsetInDuration({0, 0}, 1.0f);
    h.stepFrames(10);
    h.touchDown({100, 100});
    h.stepFrames(1);
    Vec2 caught = view->getContentOffset();
    h.stepFrames(60);
    EXPECT_EQ(view->getContentOffset(), caught);
    EXPECT_FALSE(view->isScrolling());
    h.touchUp({100, 100});
    h.stepFrames(1);

    view->setBounceable(false);
    // The target lies outside the range and bounce is off, so after 6 frames the content rests on
    // the nearest allowed offset, (0, 0).
    view->setContentOffsetInDuration({100, 100}, 0.1f);
    h.stepFrames(6);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, DrawsContentOnlyInsideTheViewRectangle) {
    // Green in the leftmost 20 columns, red elsewhere.
    view->addChild(solidSprite(
        300, 400, [](int x, int) { return x < 20 ? Color4B(0, 255, 0, 255) : Color4B(255, 0, 0, 255); }));
    view->setContentOffset({0, -30});
    const Surface& s = h.render();
    // The content column is the scene x less the view's 50 and the offset: 55 - 50 - 0 = 5, which
    // is green. With the offset at -20 the same pixel shows column 25, which is red, and without
    // clipping x 35 shows column 5 again.
    EXPECT_EQ(pixelAt(s, 55, 60), kGreen);
    EXPECT_EQ(pixelAt(s, 149, 149), kRed);
    EXPECT_EQ(pixelAt(s, 150, 100), kBlack); // right of the view, where the content goes on
    EXPECT_EQ(pixelAt(s, 100, 150), kBlack); // above it
    EXPECT_EQ(pixelAt(s, 100, 30), kBlack);  // below it
    view->setContentOffset({-20, -30});
    EXPECT_EQ(pixelAt(h.render(), 55, 60), kRed);
    view->setClippingToBounds(false);
    EXPECT_EQ(pixelAt(h.render(), 100, 150), kRed);
    EXPECT_EQ(pixelAt(h.render(), 35, 60), kGreen);
}

// The backstop's count tells who got each touch. It rises for a tap outside the view, for a hidden
// view, for one that does not swallow and for one with touch disabled, and stays put when the view
// claims the tap.
TEST_F(ScrollViewTest, ClaimsOnlyTouchesInsideAShownView) {
    h.tap({20, 20});
    EXPECT_EQ(backstopBegans, 1);
    view->setVisible(false);
    h.tap({100, 100});
    EXPECT_EQ(backstopBegans, 2);
    view->setVisible(true);
    h.tap({100, 100});
    EXPECT_EQ(backstopBegans, 2);
    view->setSwallowTouches(false);
    h.tap({100, 100});
    EXPECT_EQ(backstopBegans, 3);
    view->setSwallowTouches(true);

    view->setTouchEnabled(false);
    view->setContentOffset({-100, -150});
    drag({100, 100}, {100, 140}, 2);
    h.touchUp({100, 140});
    h.stepFrames(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, -150));
    EXPECT_EQ(backstopBegans, 4);
    view->setTouchEnabled(true);
    drag({100, 100}, {100, 140}, 2);
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, -110));
}

// With touch disabled the dispatcher brings the view nothing, yet its handlers still work when
// called by hand. The view tells touches apart by the touch it began with, so a second touch moves
// nothing, and a cancelled one neither scrolls nor starts a fling when it ends.
TEST_F(ScrollViewTest, HandlersCanBeDrivenDirectlyWithTheCallersTouch) {
    view->setTouchEnabled(false);
    view->setContentOffset({-100, -150});
    Touch touch(7, {100, 100});
    EXPECT_TRUE(view->onTouchBegan(&touch, nullptr));
    EXPECT_TRUE(view->isTrackingTouch(&touch));
    touch.moveTo({100, 140});
    view->onTouchMoved(&touch, nullptr);
    view->onTouchMoved(&touch, nullptr); // delivered twice: moves once
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, -110));
    Touch other(8, {100, 100});
    other.moveTo({100, 180});
    view->onTouchMoved(&other, nullptr);
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, -110));

    view->cancelTouchTracking();
    EXPECT_FALSE(view->isDragging());
    touch.moveTo({100, 190});
    view->onTouchMoved(&touch, nullptr);
    view->onTouchEnded(&touch, nullptr);
    h.stepFrames(30);
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, -110));

    Touch outside(9, {10, 10});
    EXPECT_FALSE(view->onTouchBegan(&outside, nullptr));
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainerAndZoomIsReported) {
    Node* child = Node::create();
    view->addChild(child, 2, "child");
    EXPECT_EQ(child->getParent(), view->getContainer());
    EXPECT_EQ(h.findNode("child"), child);
    view->removeChild(child);
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 0u);
    {
        LogCapture log;
        // The container cannot be removed through the view: the call is refused with one log line
        // and the container keeps its parent.
        view->removeChild(view->getContainer());
        EXPECT_EQ(log.count(), 1u);
    }
    EXPECT_EQ(view->getContainer()->getParent(), view);

    view->setZoomScale(2.0f);
    // Setting the same zoom again is not reported to the delegate. At zoom 2 the minimum offset is
    // 100 - 600 = -500 across and 100 - 800 = -700 down.
    view->setZoomScale(2.0f);
    EXPECT_EQ(recorder.zooms, 1);
    EXPECT_EQ(view->minContainerOffset(), Vec2(-500, -700));
    LogCapture log;
    view->setZoomScale(0.0f);
    EXPECT_EQ(log.count(), 1u);
    EXPECT_EQ(view->getZoomScale(), 2.0f);
}

// The drag goes from -150 to -110 in steps of 10, so the hook's condition first holds in the
// fling, and the view is removed from within its own frame update. Afterwards the test asks the
// scene and not the view, which may be gone by then.
TEST_F(ScrollViewTest, TheDelegateMayRemoveTheViewWhileItMoves) {
    view->setContentOffset({-100, -150});
    recorder.onScroll = [](ScrollView* v) {
        if (v->getContentOffset().y > -100) v->removeFromParent();
    };
    drag({100, 60}, {100, 100}, 4);
    h.touchUp({100, 100});
    h.stepFrames(30);
    EXPECT_EQ(h.scene()->getChildrenCount(), 0u);
}
