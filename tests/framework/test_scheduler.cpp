/*
 * Steps a Harness frame by frame and checks on which frames scheduled callbacks run, at 60 frames
 * a second. Each test adds a node to the harness's scene, schedules on it, steps, and then
 * compares counts or frame numbers kept in locals that the callbacks capture by reference. Exact
 * frames matter more than elapsed time, so expectations are whole lists or exact counts. The last
 * test covers the conversion from seconds to frames by itself.
 */
#include "fw/scene/Node.h"
#include "fw/scene/Scene.h"
#include "fw/scheduler/FrameRate.h"
#include "fw/scheduler/Scheduler.h"
#include "fw/testing/Harness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using namespace fw;
using fw::testing::Harness;

namespace {

// Frame numbers (1 = the first frame after scheduling) on which the callback ran.
std::vector<int> framesOfCalls(Harness& h, Node* node, float interval, unsigned repeat, float delay,
                               int frames) {
    // The callback keeps references to these locals and stays scheduled on return, so the caller
    // must not step the harness again.
    std::vector<int> calls;
    int frame = 0;
    node->schedule([&](float) { calls.push_back(frame); }, interval, repeat, delay, "t");
    // The counter is set before the step, so a callback records the frame in progress. A call made
    // by schedule itself would show as 0.
    for (frame = 1; frame <= frames; ++frame)
        h.stepFrames(1);
    return calls;
}

} // namespace

TEST(Scheduler, IntervalsDelaysAndRepeatsFireOnExactFrames) {
    struct Case {
        const char* what;
        float interval;
        // Calls after the first: 0 gives one call and 2 gives three.
        unsigned repeat;
        // The first call comes when the delay ends, not an interval later: a delay of 0.05 s and
        // an interval of 0.1 s give frames 3 and 9. With no delay, the first call waits one
        // interval.
        float delay;
        std::vector<int> expected;
    } cases[] = {
        {"every frame", 0.0f, kRepeatForever, 0.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"every 0.1 s", 0.1f, kRepeatForever, 0.0f, {6, 12}},
        {"every 0.05 s", 0.05f, kRepeatForever, 0.0f, {3, 6, 9, 12}},
        {"delay then interval", 0.1f, kRepeatForever, 0.05f, {3, 9}},
        {"once after a delay", 0.0f, 0, 0.1f, {6}},
        {"three calls", 1.0f / 60.0f, 2, 0.0f, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness for each case, so that no callback of an earlier case is still scheduled.
        Harness h({100, 100});
        Node* node = Node::create();
        h.scene()->addChild(node);
        EXPECT_EQ(framesOfCalls(h, node, c.interval, c.repeat, c.delay, 12), c.expected);
    }
}

TEST(Scheduler, ManySecondsDoNotDriftByAFrame) {
    Harness h({100, 100});
    Node* node = Node::create();
    h.scene()->addChild(node);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.1f, "t");
    h.stepSeconds(100.0);
    // 100 s are 6000 frames with a call on each sixth, the last on the final frame. One frame of
    // drift, as from adding up inexact floats, would give 999.
    EXPECT_EQ(calls, 1000);
}

TEST(Scheduler, UnscheduleFromInsideTheCallbackAndReplacingAKey) {
    Harness h({100, 100});
    Node* node = Node::create();
    h.scene()->addChild(node);
    int first = 0, second = 0;
    node->schedule(
        [&](float) {
            ++first;
            // Three frames are stepped but only one call is expected: the removal takes effect
            // from inside the running callback.
            node->unschedule("t");
        },
        "t");
    h.stepFrames(3);
    EXPECT_EQ(first, 1);

    node->schedule([&](float) { ++first; }, "k");
    node->schedule([&](float) { ++second; }, "k"); // replaces the first under that key
    h.stepFrames(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST(Scheduler, ScheduleMadeDuringAnUpdateStartsOnTheNextFrame) {
    Harness h({100, 100});
    Node* node = Node::create();
    h.scene()->addChild(node);
    std::vector<int> order;
    int frame = 0;
    node->scheduleOnce(
        [&](float) {
            // Entries are the frame times ten plus 1 for the outer callback or 2 for the inner. An
            // inner call on the frame that scheduled it would put 12 after 11.
            order.push_back(frame * 10 + 1);
            node->schedule([&](float) { order.push_back(frame * 10 + 2); }, "inner");
        },
        0.0f, "outer");
    for (frame = 1; frame <= 3; ++frame)
        h.stepFrames(1);
    EXPECT_EQ(order, (std::vector<int>{11, 22, 32}));
}

TEST(Scheduler, NodeDestroyedInsideItsOwnCallbackIsSafe) {
    Harness h({100, 100});
    Node* node = Node::create();
    h.scene()->addChild(node);
    int calls = 0;
    // The node is captured by value and the count is raised before the removal; nothing after it
    // touches the node or the captures.
    node->schedule(
        [&calls, node](float) {
            ++calls;
            node->removeFromParent();
        },
        "t");
    h.stepFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(h.scene()->getChildrenCount(), 0u);
}

TEST(Scheduler, FunctionsQueuedFromOtherThreadsRunOnTheMainLoop) {
    Harness h({100, 100});
    const std::thread::id mainThread = std::this_thread::get_id();
    // Atomic because it would be raised off the main thread, while the plain counter is correct
    // only if all calls run on one thread.
    std::atomic<int> ranElsewhere{0};
    int ran = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i)
                h.director().getScheduler().performFunctionInMainThread([&] {
                    ++ran;
                    if (std::this_thread::get_id() != mainThread) ++ranElsewhere;
                });
        });
    // Joining first means all 800 functions are queued before the check that none has run. One
    // frame then runs them all.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(ran, 0); // nothing runs before the next frame
    h.stepFrames(1);
    EXPECT_EQ(ran, 800);
    EXPECT_EQ(ranElsewhere.load(), 0);
}

TEST(Scheduler, StoppedFrameLoopRunsNothing) {
    Harness h({100, 100});
    Node* node = Node::create();
    h.scene()->addChild(node);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "t");
    h.director().stopAnimation();
    h.stepFrames(5);
    EXPECT_EQ(calls, 0);
    h.director().startAnimation();
    // One call after the restart: the five frames stepped while stopped are not made up.
    h.stepFrames(1);
    EXPECT_EQ(calls, 1);
}

// Halves round up, so 0.5 of a frame gives 1 and 0.49 gives 0. Results beyond an int stop at its
// limits and NaN gives 0, because converting such doubles to int directly is undefined.
TEST(FrameRate, WholeFramesRoundAndHoldAtTheEndsOfInt) {
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    const struct {
        double seconds;
        int frames;
    } cases[] = {
        {0.0, 0},
        {1.0, 60},
        {0.5 / 60, 1},
        {0.49 / 60, 0},
        {1e6, 60'000'000},
        // 35 791 394 s is the last whole second whose frames fit an int.
        {35'791'394.0, 2'147'483'640},
        {40'000'000.0, kMost},
        {1e300, kMost},
        {std::numeric_limits<double>::infinity(), kMost},
        {-1.0, -60},
        {-1e300, kLeast},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeFramesIn(c.seconds), c.frames) << c.seconds << " s";
}
