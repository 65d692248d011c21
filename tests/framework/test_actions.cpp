/*
 * Checks the action classes by running them on scene nodes and stepping a test harness one frame
 * at a time, 60 frames to a simulated second. Most tests add a node, hand it an action, step a
 * counted number of frames and compare the node's properties, the callback counts or the number of
 * running actions with values worked out by hand. Running an action changes nothing until the next
 * step, so the frame counts start at the first step after it. A few tests drive an action directly
 * through start, update and stop, without the manager. Exact comparisons are used where an action
 * must land on its target, tolerances where float time steps add up.
 */
#include "fw/actions/ActionManager.h"
#include "fw/actions/Animate.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/EaseActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/base/Log.h"
#include "fw/base/RefPtr.h"
#include "fw/image/Image.h"
#include "fw/image/Texture.h"
#include "fw/image/TextureCache.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/Harness.h"
#include "fw/testing/LogCapture.h"
#include "fw/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using fw::RefPtr;
using fw::Vec2;
using fw::testing::Harness;

// The length of one harness step in seconds; the expected frame numbers below are seconds times
// 60, so 0.1 s is 6 steps.
constexpr float kFrame = Harness::kFrame;

// The scene keeps the node alive and the returned pointer does not. Tests that take the node out
// of the scene and go on using it hold it in a RefPtr of their own.
fw::Node* addNode(Harness& h, const Vec2& position = Vec2()) {
    fw::Node* node = fw::Node::create();
    node->setPosition(position);
    h.scene()->addChild(node);
    return node;
}

using fw::testing::LogCapture;

// A node that reports its destruction.
class Probe : public fw::Node {
public:
    // The flag belongs to the test and is written by the destructor, so it must be declared before
    // anything that could outlive the node.
    explicit Probe(bool* destroyed) : m_destroyed(destroyed) {}
    ~Probe() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

// ---- timing

TEST(ActionTiming, WholeFrameDurationsCompleteOnThatFrame) {
    // The frame is the duration times 60, for example 1.7 s gives 102. Durations such as 0.1 have
    // no exact float value, so an action that compared times too strictly would end one frame late
    // or early.
    struct Case {
        float seconds;
        int frame;
    };
    const Case cases[] = {{kFrame, 1}, {0.1f, 6},   {0.25f, 15}, {0.3f, 18},   {0.5f, 30},
                          {1.0f, 60},  {1.7f, 102}, {2.5f, 150}, {10.0f, 600}, {60.0f, 3600}};
    Harness h({768, 1024});
    // Every kind of interval, each on its own node, must end on the same frame.
    using Factory = std::function<fw::Action*(float)>;
    // The composites split the duration and must still add up to it: the last third is written as
    // d minus the other two, so rounding in d / 3 does not change the total. In the spawn the
    // longer child sets the length.
    const std::vector<std::pair<const char*, Factory>> kinds = {
        {"DelayTime", [](float d) { return fw::DelayTime::create(d); }},
        {"MoveTo", [](float d) { return fw::MoveTo::create(d, Vec2(10, 10)); }},
        {"Sequence of thirds",
         [](float d) {
             return fw::Sequence::create(fw::DelayTime::create(d / 3), fw::MoveBy::create(d / 3, Vec2(1, 0)),
                                         fw::RotateBy::create(d - 2 * (d / 3), 10));
         }},
        {"Repeat of halves", [](float d) { return fw::Repeat::create(fw::DelayTime::create(d / 2), 2); }},
        {"Spawn",
         [](float d) { return fw::Spawn::create(fw::DelayTime::create(d / 2), fw::ScaleTo::create(d, 2)); }},
        {"Ease", [](float d) { return fw::EaseSineInOut::create(fw::FadeOut::create(d)); }},
    };
    // doneAt stays -1 while the action runs and then keeps the first frame on which the node has
    // no running action.
    struct Running {
        std::string label;
        fw::Node* node;
        int expected;
        int doneAt = -1;
    };
    std::vector<Running> running;
    for (const Case& c : cases)
        for (const auto& [name, make] : kinds) {
            fw::Node* node = addNode(h);
            ASSERT_NE(node->runAction(make(c.seconds)), nullptr) << name;
            running.push_back({std::string(name) + " " + std::to_string(c.seconds), node, c.frame});
        }
    // The longest case ends on frame 3600. The 100 frames beyond it let a late finish show up as a
    // frame number instead of -1.
    for (int frame = 1; frame <= 3700; ++frame) {
        h.stepFrames(1);
        for (Running& r : running)
            if (r.doneAt < 0 && r.node->getNumberOfRunningActions() == 0) r.doneAt = frame;
    }
    for (const Running& r : running)
        EXPECT_EQ(r.doneAt, r.expected) << r.label;
}

// The two delays and the move take 0.3 + 0.3 + 0.5 = 1.1 s, so the callback belongs to frame 66;
// the closing delay of 0.1 s ends the sequence on frame 72.
TEST(ActionTiming, SequenceFiresCallbackWhereItsDelaysEnd) {
    Harness h({768, 1024});
    fw::Node* node = addNode(h);
    // The callback captures both variables by reference and so records the frame being stepped
    // when it fires. That is why the loop below counts with this same variable and does not
    // declare its own.
    int calledOn = -1;
    int frame = 0;
    auto* sequence = fw::Sequence::create(
        {fw::DelayTime::create(0.3f), fw::DelayTime::create(0.3f), fw::MoveBy::create(0.5f, Vec2(50, 0)),
         fw::CallFunc::create([&] { calledOn = frame; }), fw::DelayTime::create(0.1f)});
    ASSERT_NE(sequence, nullptr);
    EXPECT_NEAR(sequence->getDuration(), 1.2f, 1e-6);
    node->runAction(sequence);
    int doneOn = -1;
    for (frame = 1; frame <= 80 && doneOn < 0; ++frame) {
        h.stepFrames(1);
        if (node->getNumberOfRunningActions() == 0) doneOn = frame;
    }
    EXPECT_EQ(calledOn, 66);
    EXPECT_EQ(doneOn, 72);
    EXPECT_EQ(node->getPosition(), Vec2(50, 0));
}

TEST(ActionTiming, InstantsAtTheStartOfASequenceFireOnTheFirstStep) {
    Harness h({768, 1024});
    fw::Node* node = addNode(h);
    int calls = 0;
    node->runAction(fw::Sequence::create(fw::CallFunc::create([&] { ++calls; }), fw::Hide::create(),
                                         fw::DelayTime::create(0.5f)));
    // runAction only registers the sequence; the callback and the hiding wait for the first step.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(node->isVisible());
    h.stepFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node->isVisible());
    // These frames go past the end of the 0.5 s delay, so a callback fired a second time when the
    // sequence finishes would be counted.
    h.stepFrames(40);
    EXPECT_EQ(calls, 1);
}

TEST(ActionTiming, SequenceHandsLeftOverTimeToTheNextAction) {
    Harness h({768, 1024});
    // A boundary inside frame 2: the second move gets the 1/120 s left over from the first.
    fw::Node* a = addNode(h);
    // 0.025 s is one and a half frames. After frame 1 the first move is at 100 * (1/60) / 0.025 =
    // 66.7. Frame 2 finishes it and gives the remaining 1/120 s to the second move, which reaches
    // 100 * 0.00833 / 0.1 = 8.33.
    a->runAction(fw::Sequence::create(fw::MoveBy::create(0.025f, Vec2(100, 0)),
                                      fw::MoveBy::create(0.1f, Vec2(0, 100))));
    // A boundary on a frame: the first frame after it carries one whole frame of the second move.
    fw::Node* b = addNode(h);
    b->runAction(
        fw::Sequence::create(fw::MoveBy::create(0.5f, Vec2(100, 0)), fw::MoveBy::create(0.5f, Vec2(0, 60))));

    h.stepFrames(1);
    EXPECT_NEAR(a->getPositionX(), 100.0f * (1.0f / 60.0f) / 0.025f, 1e-3);
    EXPECT_EQ(a->getPositionY(), 0.0f);
    h.stepFrames(1);
    EXPECT_FLOAT_EQ(a->getPositionX(), 100.0f);
    EXPECT_NEAR(a->getPositionY(), 100.0f * (2.0f / 60.0f - 0.025f) / 0.1f, 1e-3);

    // With the two steps above this makes 30 frames, which is the 0.5 s boundary of node b.
    h.stepFrames(28);
    // The float frame steps sum to a hair over 0.5 s; that hair is left over for the second move.
    EXPECT_FLOAT_EQ(b->getPositionX(), 100.0f);
    EXPECT_NEAR(b->getPositionY(), 0.0f, 1e-4);
    // Frame 31 is one whole frame into the second move: 60 points * (1/60 s) / 0.5 s = 2 points. A
    // sequence that started the second move at zero on this frame would still show 0.
    h.stepFrames(1);
    EXPECT_FLOAT_EQ(b->getPositionX(), 100.0f);
    EXPECT_NEAR(b->getPositionY(), 2.0f, 1e-3);
}

// ---- interval actions

TEST(IntervalActions, RotateToTakesTheShortWay) {
    // The end angle is the start plus the turn brought into the range of a half circle, and it is
    // not wrapped to 0 to 360. From 350 to 10 the turn of -340 becomes +20, ending at 370; from 10
    // to 350 it becomes -20, ending at -10. Half a turn from 0 to 180 goes upwards.
    struct Case {
        float start, target, end;
    };
    const Case cases[] = {{0, 180, 180},     {180, 360, 360}, {350, 10, 370}, {10, 350, -10},
                          {-170, 170, -190}, {0, 540, 180},   {90, 90, 90},   {720, 30, 750}};
    Harness h({768, 1024});
    std::vector<fw::Node*> nodes;
    for (const Case& c : cases) {
        fw::Node* node = addNode(h);
        node->setRotation(c.start);
        node->runAction(fw::RotateTo::create(0.5f, c.target));
        nodes.push_back(node);
    }
    // 15 of 30 frames is the middle of the turn, where the direction shows: 350 to 10 must pass
    // 360, not 180.
    h.stepFrames(15);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        EXPECT_NEAR(nodes[i]->getRotation(), (cases[i].start + cases[i].end) / 2, 1e-3)
            << cases[i].start << "->" << cases[i].target;
    h.stepFrames(15);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(nodes[i]->getRotation(), cases[i].end) << cases[i].start << "->" << cases[i].target;
}

// Each half turn could go either way, so both must choose the positive direction: 90 at frame 15,
// 270 at frame 45. The final angle stays 360 and is not reduced to 0, or a following rotation
// would start from another value.
TEST(IntervalActions, TwoHalfTurnsMakeOneClockwiseTurn) {
    Harness h({768, 1024});
    fw::Node* node = addNode(h);
    node->runAction(fw::Sequence::create(fw::RotateTo::create(0.5f, 180), fw::RotateTo::create(0.5f, 360)));
    h.stepFrames(15);
    EXPECT_NEAR(node->getRotation(), 90.0f, 1e-3);
    h.stepFrames(30);
    EXPECT_NEAR(node->getRotation(), 270.0f, 1e-3);
    h.stepFrames(15);
    EXPECT_EQ(node->getRotation(), 360.0f);
}

// Every action lasts 30 frames. The middle is checked with tolerances, then the end with exact
// equality, because start plus difference can round to a float next to the target, as with the
// move from 0.1 to 0.3.
TEST(IntervalActions, PropertyActionsReachTheirTargetsExactly) {
    Harness h({768, 1024});
    fw::Node* scaleTo = addNode(h);
    scaleTo->runAction(fw::ScaleTo::create(0.5f, 3.0f));
    fw::Node* scaleXY = addNode(h);
    scaleXY->runAction(fw::ScaleTo::create(0.5f, 2.0f, 0.5f));
    fw::Node* scaleBy = addNode(h);
    scaleBy->setScale(1.5f, 2.0f);
    // ScaleBy multiplies the current scale: 1.5 and 2 become 3 and 4, with 2.25 and 3 half way.
    scaleBy->runAction(fw::ScaleBy::create(0.5f, 2.0f));
    fw::Node* fadeTo = addNode(h);
    fadeTo->runAction(fw::FadeTo::create(0.5f, 55));
    fw::Node* fadeOut = addNode(h);
    fadeOut->runAction(fw::FadeOut::create(0.5f));
    fw::Node* fadeIn = addNode(h);
    fadeIn->setOpacity(0);
    fadeIn->runAction(fw::FadeIn::create(0.5f));
    fw::Node* tint = addNode(h);
    tint->runAction(fw::TintTo::create(0.5f, fw::Color3B(0, 101, 255)));
    fw::Node* rotateBy = addNode(h);
    rotateBy->setRotation(30);
    rotateBy->runAction(fw::RotateBy::create(0.5f, -90));
    fw::Node* moveTo = addNode(h, Vec2(0.1f, 0.7f));
    moveTo->runAction(fw::MoveTo::create(0.5f, Vec2(0.3f, -1.9f)));

    // Half way, the fade from 255 to 55 is at 155. The full fades and the red channel are at
    // 127.5, so the tolerance of 1 accepts either rounding. Green goes from 255 to 101 and stands
    // at 178; blue starts and ends at 255.
    h.stepFrames(15);
    EXPECT_NEAR(scaleTo->getScale(), 2.0f, 1e-5);
    EXPECT_NEAR(scaleXY->getScaleX(), 1.5f, 1e-5);
    EXPECT_NEAR(scaleXY->getScaleY(), 0.75f, 1e-5);
    EXPECT_NEAR(scaleBy->getScaleX(), 2.25f, 1e-5);
    EXPECT_NEAR(scaleBy->getScaleY(), 3.0f, 1e-5);
    EXPECT_NEAR(fadeTo->getOpacity(), 155, 1);
    EXPECT_NEAR(fadeOut->getOpacity(), 128, 1);
    EXPECT_NEAR(fadeIn->getOpacity(), 128, 1);
    EXPECT_NEAR(tint->getColor().r, 128, 1);
    EXPECT_NEAR(tint->getColor().g, 178, 1);
    EXPECT_EQ(tint->getColor().b, 255);
    EXPECT_NEAR(rotateBy->getRotation(), -15.0f, 1e-3);
    EXPECT_NEAR(moveTo->getPositionY(), -0.6f, 1e-5);

    h.stepFrames(15);
    EXPECT_EQ(scaleTo->getScale(), 3.0f);
    EXPECT_EQ(scaleXY->getScaleX(), 2.0f);
    EXPECT_EQ(scaleXY->getScaleY(), 0.5f);
    EXPECT_EQ(scaleBy->getScaleX(), 3.0f);
    EXPECT_EQ(scaleBy->getScaleY(), 4.0f);
    EXPECT_EQ(fadeTo->getOpacity(), 55);
    EXPECT_EQ(fadeOut->getOpacity(), 0);
    EXPECT_EQ(fadeIn->getOpacity(), 255);
    EXPECT_EQ(tint->getColor(), fw::Color3B(0, 101, 255));
    EXPECT_EQ(rotateBy->getRotation(), -60.0f);
    EXPECT_EQ(moveTo->getPosition(), Vec2(0.3f, -1.9f));
    // Finished actions must also leave the manager, not merely stop changing their nodes.
    EXPECT_EQ(h.director().getActionManager().getNumberOfRunningActions(), 0u);
}

// The three actions change the same position together, so each must add its own progress to the
// current position. If one wrote its start plus its offset, it would wipe out the others'
// movement.
TEST(IntervalActions, ParallelMovesAddUp) {
    Harness h({768, 1024});
    fw::Node* node = addNode(h, Vec2(10, 10));
    node->runAction(fw::MoveBy::create(1.0f, Vec2(100, 0)));
    node->runAction(fw::MoveBy::create(0.5f, Vec2(0, 50)));
    node->runAction(fw::JumpBy::create(1.0f, Vec2(-20, 0), 30, 1));
    // At half a second the long move has given 50 to x, the short one all its 50 to y, and the
    // jump -10 to x and its full height of 30 to y.
    h.stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 10 + 50 - 10, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 10 + 50 + 30, 1e-3);
    // A change made from outside is kept too.
    node->setPosition(node->getPosition() + Vec2(0, 100));
    // At the end the jump has landed and its height is gone again, so y keeps the start of 10, the
    // 50 of the short move and the 100 added from outside.
    h.stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 10 + 100 - 20, 1e-2);
    EXPECT_NEAR(node->getPositionY(), 10 + 50 + 100, 1e-2);
}

TEST(IntervalActions, JumpsRiseToTheirHeightAndLand) {
    Harness h({768, 1024});
    fw::Node* by = addNode(h, Vec2(10, 20));
    by->runAction(fw::JumpBy::create(1.0f, Vec2(120, 0), 50, 2));
    fw::Node* to = addNode(h, Vec2(0, 0));
    to->runAction(fw::JumpTo::create(1.0f, Vec2(300.3f, 40.7f), 80, 1));
    // toHop is the height of the second node above the straight line to its target; the line's own
    // rise is added in the check below.
    struct Expect {
        int frame;
        Vec2 by;
        float toHop;
    };
    // Two hops over one second: tops at 1/4 and 3/4, touching down in the middle.
    const Expect expects[] = {
        {15, {40, 70}, 60},
        {30, {70, 20}, 80},
        {45, {100, 70}, 60},
        {50, {110, 20 + 50 * 4 * (1.0f / 3) * (2.0f / 3)}, 4 * 80 * (5.0f / 6) * (1.0f / 6)}};
    // The table holds absolute frame numbers, so each round steps just the difference to the
    // previous entry. The hop follows height * 4 * p * (1 - p), with p the part of that hop done.
    // At frame 50 the two-hop jump is at 5/6 * 2 = 1.67 hops, so p is 2/3 and the height 50 * 4 *
    // 2/3 * 1/3 = 44.4.
    int frame = 0;
    for (const Expect& e : expects) {
        h.stepFrames(e.frame - frame);
        frame = e.frame;
        EXPECT_NEAR(by->getPositionX(), e.by.x, 1e-3) << "frame " << frame;
        EXPECT_NEAR(by->getPositionY(), e.by.y, 1e-3) << "frame " << frame;
        float t = frame / 60.0f;
        EXPECT_NEAR(to->getPositionX(), 300.3f * t, 1e-3) << "frame " << frame;
        EXPECT_NEAR(to->getPositionY(), 40.7f * t + e.toHop, 1e-3) << "frame " << frame;
    }
    // The last 10 frames finish the second; the landing must be exact, with no remainder of the
    // hop left in y.
    h.stepFrames(60 - frame);
    EXPECT_EQ(by->getPosition(), Vec2(130, 20));
    EXPECT_EQ(to->getPosition(), Vec2(300.3f, 40.7f));
}

TEST(IntervalActions, ActionsOnDetachedTargetsDoNothing) {
    // Driven directly, outside any manager: an action stopped (target forgotten) ignores updates.
    Harness h({768, 1024});
    fw::Node* node = addNode(h, Vec2(5, 5));
    // The manager is not involved here, so the test's own reference keeps the action alive.
    // Starting it records the node's position (5, 5), and half way to 100 is 5 + 95 / 2 = 52.5.
    RefPtr<fw::MoveTo> move(fw::MoveTo::create(1.0f, Vec2(100, 100)));
    move->startWithTarget(node);
    move->update(0.5f);
    EXPECT_NEAR(node->getPositionX(), 52.5f, 1e-4);
    move->stop();
    // Without the stop this update would put the node on its target at 100.
    move->update(1.0f);
    EXPECT_NEAR(node->getPositionX(), 52.5f, 1e-4);
}

// ---- ease

TEST(EaseActions, CurvesAtSamplePoints) {
    Harness h({768, 1024});
    using Factory = std::function<fw::ActionEase*(fw::ActionInterval*)>;
    // Each sample pairs a linear progress with the eased progress it must turn into. The rate
    // curves are powers: In(2) gives 0.9 * 0.9 = 0.81, Out(2) the square root, so 0.64 gives 0.8.
    // BackOut is BackIn mirrored: 1 minus 0.1825903 at 0.75 is 0.8174097 at 0.25.
    struct Case {
        const char* name;
        Factory make;
        std::vector<std::pair<float, float>> samples;
    };
    const std::vector<Case> cases = {
        {"BackIn",
         [](fw::ActionInterval* a) { return fw::EaseBackIn::create(a); },
         {{0.25f, -0.0641366f}, {0.5f, -0.0876975f}, {0.75f, 0.1825903f}}},
        {"BackOut",
         [](fw::ActionInterval* a) { return fw::EaseBackOut::create(a); },
         {{0.25f, 0.8174097f}, {0.5f, 1.0876975f}, {0.75f, 1.0641366f}}},
        {"In(2)",
         [](fw::ActionInterval* a) { return fw::EaseIn::create(a, 2.0f); },
         {{0.5f, 0.25f}, {0.9f, 0.81f}}},
        {"In(3)", [](fw::ActionInterval* a) { return fw::EaseIn::create(a, 3.0f); }, {{0.5f, 0.125f}}},
        {"Out(2)",
         [](fw::ActionInterval* a) { return fw::EaseOut::create(a, 2.0f); },
         {{0.25f, 0.5f}, {0.64f, 0.8f}}},
        {"SineInOut",
         [](fw::ActionInterval* a) { return fw::EaseSineInOut::create(a); },
         {{0.25f, 0.1464466f}, {0.5f, 0.5f}, {0.75f, 0.8535534f}}},
    };
    for (const Case& c : cases) {
        fw::Node* node = addNode(h);
        // The eased move covers 1000 points from 0, so the x position is the curve's value times
        // 1000. The easing must keep the duration of the action it wraps.
        RefPtr<fw::ActionEase> ease(c.make(fw::MoveTo::create(2.0f, Vec2(1000, 0))));
        ASSERT_TRUE(ease) << c.name;
        EXPECT_EQ(ease->getDuration(), 2.0f) << c.name;
        ease->startWithTarget(node);
        for (const auto& [t, expected] : c.samples) {
            ease->update(t);
            EXPECT_NEAR(node->getPositionX(), 1000 * expected, 1e-2) << c.name << " at " << t;
        }
        // Both ends must be exact even though some curves leave the range between them. Updating
        // to 0 after later samples also shows that the position follows the given progress and not
        // the order of calls.
        ease->update(0.0f);
        EXPECT_EQ(node->getPositionX(), 0.0f) << c.name;
        ease->update(1.0f);
        EXPECT_EQ(node->getPositionX(), 1000.0f) << c.name;
        ease->stop();
        // Stopping the ease must reach the wrapped action too, or that one would keep a pointer to
        // its node.
        EXPECT_EQ(ease->getInnerAction()->getTarget(), nullptr) << c.name;
    }
}

// The curve gives negative progress early on, so the sequence must pass it to its first move and
// let the node go back behind its start. The callback sits at the very end and must fire once, on
// frame 30.
TEST(EaseActions, EasedSequenceBacksUpAndStillEndsExactly) {
    Harness h({768, 1024});
    fw::Node* node = addNode(h);
    int calls = 0;
    node->runAction(fw::EaseBackIn::create(fw::Sequence::create(fw::MoveBy::create(0.5f, Vec2(100, 0)),
                                                                fw::CallFunc::create([&] { ++calls; }))));
    float lowest = 0.0f;
    // Frames 1 to 29 come before the end of the 0.5 s; the lowest x of all of them is kept because
    // the turning point need not fall on a frame.
    for (int i = 0; i < 29; ++i) {
        h.stepFrames(1);
        lowest = std::min(lowest, node->getPositionX());
    }
    // The curve's lowest point, -0.1 at t = 1/3, scaled by the move.
    EXPECT_NEAR(lowest, -10.0f, 0.1f);
    EXPECT_EQ(calls, 0);
    h.stepFrames(1);
    EXPECT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// ---- instant actions

TEST(InstantActions, VisibilityPlaceAndEmptyCallback) {
    Harness h({768, 1024});
    fw::Node* node = addNode(h);
    // Hide happens on frame 1 and Show after the first delay, on frame 2. The second delay ends on
    // frame 5, where the toggle, the placing and the empty callback all run in the same step; an
    // empty callback must pass without effect and let the sequence finish.
    node->runAction(
        fw::Sequence::create({fw::Hide::create(), fw::DelayTime::create(2 * kFrame), fw::Show::create(),
                              fw::DelayTime::create(3 * kFrame), fw::ToggleVisibility::create(),
                              fw::Place::create(Vec2(5, 6)), fw::CallFunc::create(nullptr)}));
    h.stepFrames(1);
    EXPECT_FALSE(node->isVisible());
    h.stepFrames(1);
    EXPECT_TRUE(node->isVisible());
    // Frame 4 is the last one inside the second delay, so the toggle and the move to (5, 6) must
    // not have happened yet.
    h.stepFrames(2);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    h.stepFrames(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST(InstantActions, RemoveSelfAtTheEndOfASequence) {
    Harness h({768, 1024});
    bool destroyed = false;
    // After autorelease the scene is the node's lasting owner, so removing it from the scene
    // destroys it while its own sequence is still being stepped.
    auto* probe = new Probe(&destroyed);
    probe->autorelease();
    h.scene()->addChild(probe);
    probe->runAction(fw::Sequence::create(fw::DelayTime::create(0.1f), fw::RemoveSelf::create()));
    // 0.1 s is 6 frames: the node must still be there after the fifth and be gone after the sixth.
    h.stepFrames(5);
    ASSERT_EQ(h.scene()->getChildrenCount(), 1u);
    h.stepFrames(1);
    EXPECT_EQ(h.scene()->getChildrenCount(), 0u);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(h.director().getActionManager().getNumberOfRunningActions(), 0u);
    // A few frames more, so that a manager still holding the destroyed node would reach it here.
    h.stepFrames(3);
}

TEST(InstantActions, RemoveSelfStopsWhatFollowsIt) {
    Harness h({768, 1024});
    // The extra reference keeps the node alive after RemoveSelf, so its parent and action count
    // can still be read.
    RefPtr<fw::Node> node(addNode(h));
    int calls = 0;
    // The two callbacks add 1 and 100, so the total tells which one ran. Neither may: removal in
    // the first sequence stops the rest of it, and also the second action, whose turn comes later
    // in the same frame.
    node->runAction(fw::Sequence::create(fw::RemoveSelf::create(), fw::CallFunc::create([&] { ++calls; })));
    node->runAction(
        fw::RepeatForever::create(fw::Sequence::create(fw::CallFunc::create([&] { calls += 100; }))));
    h.stepFrames(1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    h.stepFrames(2);
    EXPECT_EQ(calls, 0);
}

TEST(InstantActions, CallbackMayStopAndRestartItsOwnSequence) {
    Harness h({768, 1024});
    fw::Node* node = addNode(h);
    int before = 0, after = 0, restarts = 0;
    // The test holds its own reference because the callback stops the sequence from inside it.
    // Without that reference, stopAllActions could release the last one before the callback runs
    // the sequence again.
    RefPtr<fw::Sequence> sequence;
    sequence = fw::Sequence::create({fw::CallFunc::create([&] { ++before; }), fw::DelayTime::create(0.1f),
                                     fw::CallFunc::create([&] {
                                         node->stopAllActions();
                                         // The sequence runs three times: the first two calls
                                         // start it again, the third does not. The final callback
                                         // comes after the stop in each run, so its count stays 0,
                                         // while the first callback counts one per run.
                                         if (++restarts < 3) node->runAction(sequence.get());
                                     }),
                                     fw::CallFunc::create([&] { ++after; })});
    node->runAction(sequence.get());
    h.stepFrames(40);
    EXPECT_EQ(restarts, 3);
    EXPECT_EQ(before, 3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// ---- composites

TEST(CompositeActions, RepeatRunsItsActionNTimes) {
    Harness h({768, 1024});
    fw::Node* node = addNode(h);
    std::vector<int> firedOn;
    int frame = 0;
    auto* repeat =
        fw::Repeat::create(fw::Sequence::create(fw::DelayTime::create(0.1f),
                                                fw::CallFunc::create([&] { firedOn.push_back(frame); })),
                           3);
    EXPECT_NEAR(repeat->getDuration(), 0.3f, 1e-6);
    node->runAction(repeat);
    fw::Node* instant = addNode(h);
    int instantCalls = 0;
    // The repeated action has no length, so all four runs must happen within the first step.
    instant->runAction(fw::Repeat::create(fw::CallFunc::create([&] { ++instantCalls; }), 4));
    for (frame = 1; frame <= 30; ++frame) {
        h.stepFrames(1);
        if (frame == 1) {
            EXPECT_EQ(instantCalls, 4);
            EXPECT_EQ(instant->getNumberOfRunningActions(), 0u);
        }
        // Frame 17 is still inside the third run and frame 18 ends it; the two checks together fix
        // the finishing frame.
        if (frame == 17) {
            EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        }
        if (frame == 18) {
            EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        }
    }
    EXPECT_EQ(firedOn, (std::vector<int>{6, 12, 18}));
}

// Four endless loops of different run lengths are stepped together. The time left over at the end
// of one run must go to the next, so the number of calls depends on elapsed time and not on how
// runs fall on frames.
TEST(CompositeActions, RepeatForeverPassesLeftOverTimeOn) {
    Harness h({768, 1024});
    // 1.5 frames per run: a run that waited for a fresh frame would only reach 30 calls per second.
    fw::Node* fast = addNode(h);
    int fastCalls = 0;
    fast->runAction(fw::RepeatForever::create(
        fw::Sequence::create(fw::DelayTime::create(0.025f), fw::CallFunc::create([&] { ++fastCalls; }))));
    // Whole frames per run, over many runs.
    fw::Node* slow = addNode(h);
    std::vector<int> slowOn;
    int frame = 0;
    slow->runAction(fw::RepeatForever::create(fw::Sequence::create(
        fw::DelayTime::create(0.5f), fw::CallFunc::create([&] { slowOn.push_back(frame); }))));
    // Zero length: once per frame, never stuck in the frame.
    fw::Node* zero = addNode(h);
    int zeroCalls = 0;
    zero->runAction(
        fw::RepeatForever::create(fw::Sequence::create(fw::CallFunc::create([&] { ++zeroCalls; }))));
    // Shorter than a frame: several runs per frame.
    fw::Node* tiny = addNode(h);
    int tinyCalls = 0;
    tiny->runAction(fw::RepeatForever::create(
        fw::Sequence::create(fw::DelayTime::create(0.005f), fw::CallFunc::create([&] { ++tinyCalls; }))));

    // Three frames are 0.05 s: two runs of 0.025 s, ten of 0.005 s, and one per frame for the loop
    // without length.
    for (frame = 1; frame <= 3; ++frame)
        h.stepFrames(1);
    EXPECT_EQ(fastCalls, 2);
    EXPECT_EQ(zeroCalls, 3);
    EXPECT_EQ(tinyCalls, 10);
    // The counter goes on from 4 up to 600, so 10 s pass in total: 10 / 0.025 = 400 calls and 10 /
    // 0.005 = 2000.
    for (; frame <= 600; ++frame)
        h.stepFrames(1);
    EXPECT_EQ(fastCalls, 400);
    EXPECT_EQ(zeroCalls, 600);
    EXPECT_EQ(tinyCalls, 2000);
    // The 0.5 s loop must call on frames 30, 60 and so on up to 600. A small time error per run,
    // if it added up over the 20 runs, would shift a later call to a neighbouring frame.
    std::vector<int> expected;
    for (int k = 1; k <= 20; ++k)
        expected.push_back(30 * k);
    EXPECT_EQ(slowOn, expected);
    EXPECT_EQ(fast->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(slow->getNumberOfRunningActions(), 1u);
}

TEST(CompositeActions, RepeatForeverOfAMoveKeepsGoing) {
    Harness h({768, 1024});
    fw::Node* node = addNode(h);
    // Each run starts from where the last one ended. 75 frames are 1.25 s, or two and a half runs
    // of 30 points, so x is 75; restarting from the first position would leave it at 15.
    node->runAction(fw::RepeatForever::create(fw::MoveBy::create(0.5f, Vec2(30, 0))));
    h.stepFrames(75);
    EXPECT_NEAR(node->getPositionX(), 75.0f, 1e-2);
    node->stopAllActions();
    h.stepFrames(10);
    EXPECT_NEAR(node->getPositionX(), 75.0f, 1e-2);
}

// The spawn lasts as long as its longest child, here the move of 1 s. The shorter ones finish
// earlier and must keep their result: the callback fires once on the first frame and the rotation
// stays at 90 from frame 30 on.
TEST(CompositeActions, SpawnRunsTogetherForTheLongestDuration) {
    Harness h({768, 1024});
    fw::Node* node = addNode(h);
    int calls = 0;
    auto* spawn = fw::Spawn::create(fw::MoveBy::create(1.0f, Vec2(100, 0)), fw::RotateBy::create(0.5f, 90),
                                    fw::CallFunc::create([&] { ++calls; }));
    EXPECT_EQ(spawn->getDuration(), 1.0f);
    node->runAction(spawn);
    h.stepFrames(1);
    EXPECT_EQ(calls, 1);
    h.stepFrames(29);
    EXPECT_EQ(node->getRotation(), 90.0f);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // This reaches frame 59, one before the end, so the spawn must still count as running.
    h.stepFrames(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.stepFrames(1);
    EXPECT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->getRotation(), 90.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The nesting is a repeat of a spawn of a sequence and a rotation. The references let the test
// read each action's target after the manager has let go of them.
TEST(CompositeActions, StoppingACompositeStopsItsRunningChild) {
    Harness h({768, 1024});
    fw::Node* node = addNode(h);
    RefPtr<fw::MoveBy> first(fw::MoveBy::create(0.5f, Vec2(10, 0)));
    RefPtr<fw::MoveBy> second(fw::MoveBy::create(0.5f, Vec2(0, 10)));
    RefPtr<fw::RotateBy> parallel(fw::RotateBy::create(2.0f, 90));
    RefPtr<fw::Sequence> sequence(fw::Sequence::create(first.get(), second.get()));
    RefPtr<fw::Spawn> spawn(fw::Spawn::create(sequence.get(), parallel.get()));
    RefPtr<fw::Repeat> repeat(fw::Repeat::create(spawn.get(), 2));
    node->runAction(repeat.get());
    // 40 frames are 0.67 s. The first move ended at 0.5 s and must already have lost its target,
    // while the second move and the 2 s rotation are still running.
    h.stepFrames(40);
    EXPECT_EQ(first->getTarget(), nullptr);
    EXPECT_EQ(second->getTarget(), node);
    EXPECT_EQ(parallel->getTarget(), node);
    // Only the outermost action is given to the node, so the stop has to travel through the
    // repeat, the spawn and the sequence down to the second move.
    node->stopAction(repeat.get());
    for (fw::Action* a : std::vector<fw::Action*>{first.get(), second.get(), parallel.get(), sequence.get(),
                                                  spawn.get(), repeat.get()})
        EXPECT_EQ(a->getTarget(), nullptr);
    Vec2 position = node->getPosition();
    h.stepFrames(10);
    EXPECT_EQ(node->getPosition(), position);
}

// ---- the manager with nodes

TEST(ActionManagement, StopByTagStopAllAndCounts) {
    Harness h({768, 1024});
    fw::Node* node = addNode(h);
    fw::Node* other = addNode(h);
    // This action is held by the test because its target is read after the node has dropped it.
    RefPtr<fw::MoveBy> one(fw::MoveBy::create(1.0f, Vec2(10, 0)));
    one->setTag(1);
    auto* two = fw::RotateBy::create(1.0f, 10);
    two->setTag(2);
    auto* twoAgain = fw::ScaleTo::create(1.0f, 2);
    // Two actions share tag 2, so the later call has to stop both and not just the first it finds.
    twoAgain->setTag(2);
    node->runAction(one.get());
    node->runAction(two);
    node->runAction(twoAgain);
    other->runAction(fw::DelayTime::create(1.0f));
    fw::ActionManager& manager = h.director().getActionManager();
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 4u);
    EXPECT_EQ(node->getActionByTag(1), one.get());
    EXPECT_EQ(node->getActionByTag(7), nullptr);

    h.stepFrames(6);
    node->stopActionByTag(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    EXPECT_EQ(one->getTarget(), nullptr);
    // After 6 of 60 frames the move has covered about one point. The position is stored because it
    // must stay exactly the same once the action is stopped.
    float x = node->getPositionX();
    EXPECT_GT(x, 0.0f);
    h.stepFrames(6);
    EXPECT_EQ(node->getPositionX(), x);

    node->stopAllActionsByTag(2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Stopping by tag, and stopping everything below, must be limited to the node they are called
    // on; the other node's delay goes on running.
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    node->runAction(fw::RotateBy::create(1.0f, 10));
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 1u);
}

TEST(ActionManagement, RemovingANodeWithCleanupStopsItsActions) {
    Harness h({768, 1024});
    RefPtr<fw::Node> node(addNode(h));
    bool fired = false;
    node->runAction(
        fw::Sequence::create(fw::DelayTime::create(0.2f), fw::CallFunc::create([&] { fired = true; })));
    node->runAction(fw::MoveBy::create(1.0f, Vec2(60, 0)));
    h.stepFrames(3);
    // Removal with cleanup drops the actions for good. Adding the node back below must not revive
    // them, and the 30 frames that follow are longer than the 0.2 s after which the callback would
    // have fired.
    node->removeFromParent(fw::Cleanup::Yes);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    Vec2 position = node->getPosition();
    h.scene()->addChild(node.get());
    h.stepFrames(30);
    EXPECT_FALSE(fired);
    EXPECT_EQ(node->getPosition(), position);
}

TEST(ActionManagement, RemovingWithoutCleanupHoldsTheActionsUntilReadded) {
    Harness h({768, 1024});
    RefPtr<fw::Node> node(addNode(h));
    node->runAction(fw::MoveBy::create(0.5f, Vec2(60, 0)));
    h.stepFrames(10);
    // Without cleanup the action stays registered but gets no time while the node is outside the
    // scene. After 10 of 30 frames the node is at 20 and must still be there 30 frames later.
    node->removeFromParent(fw::Cleanup::No);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3);
    h.scene()->addChild(node.get());
    // The move has 20 frames left when the node returns: it is still running after 19 and lands on
    // 60 with the next.
    h.stepFrames(19);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.stepFrames(1);
    EXPECT_EQ(node->getPositionX(), 60.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST(ActionManagement, PausedNodeHoldsItsActions) {
    Harness h({768, 1024});
    fw::Node* node = addNode(h);
    int calls = 0;
    node->runAction(
        fw::Sequence::create(fw::MoveBy::create(0.5f, Vec2(30, 0)), fw::CallFunc::create([&] { ++calls; })));
    h.stepFrames(10);
    node->pause();
    // 60 frames are twice the length of the move, so any time that leaked through the pause would
    // show in the position or fire the callback.
    h.stepFrames(60);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3);
    EXPECT_EQ(calls, 0);
    node->resume();
    // 10 frames were used before the pause, so 20 remain; the callback must wait for the last of
    // them.
    h.stepFrames(19);
    EXPECT_EQ(calls, 0);
    h.stepFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPositionX(), 30.0f);
}

TEST(ActionManagement, ActionsWaitForTheNodeToEnterTheScene) {
    Harness h({768, 1024});
    RefPtr<fw::Node> node(fw::Node::create());
    // The node has no parent yet. The action is accepted and counted, but its time starts when the
    // node enters the scene, so the full 30 frames are still needed from there.
    node->runAction(fw::MoveBy::create(0.5f, Vec2(60, 0)));
    h.stepFrames(10);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.scene()->addChild(node.get());
    h.stepFrames(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.stepFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST(ActionManagement, BadArgumentsYieldNullWithALogLine) {
    Harness h({768, 1024});
    using Factory = std::function<fw::Ref*()>;
    // Each factory is given one unusable argument and must return null. Some cases are nested: an
    // animation without frames can be created, and it is Animate that refuses it.
    const std::vector<std::pair<const char*, Factory>> cases = {
        {"empty sequence", [] { return fw::Sequence::create(std::vector<fw::FiniteTimeAction*>{}); }},
        {"sequence of nulls",
         [] {
             return fw::Sequence::create({nullptr, nullptr});
         }},
        {"empty spawn", [] { return fw::Spawn::create({nullptr}); }},
        {"repeat of null", [] { return fw::Repeat::create(nullptr, 2); }},
        {"repeat zero times", [] { return fw::Repeat::create(fw::DelayTime::create(1), 0); }},
        {"repeat forever of null", [] { return fw::RepeatForever::create(nullptr); }},
        {"ease of null", [] { return fw::EaseBackIn::create(nullptr); }},
        {"ease rate zero", [] { return fw::EaseIn::create(fw::DelayTime::create(1), 0.0f); }},
        {"ease rate negative", [] { return fw::EaseOut::create(fw::DelayTime::create(1), -2.0f); }},
        {"negative duration", [] { return fw::MoveBy::create(-1.0f, Vec2(1, 1)); }},
        {"nan duration", [] { return fw::DelayTime::create(std::nanf("")); }},
        {"infinite duration", [] { return fw::FadeTo::create(INFINITY, 3); }},
        {"no jumps", [] { return fw::JumpBy::create(1.0f, Vec2(1, 1), 10, 0); }},
        {"no jumps to", [] { return fw::JumpTo::create(1.0f, Vec2(1, 1), 10, -3); }},
        {"animation delay zero", [] { return fw::Animation::create({}, 0.0f); }},
        {"animation zero loops", [] { return fw::Animation::create({}, 0.1f, 0); }},
        {"animation null frame", [] { return fw::Animation::create({RefPtr<fw::Texture>()}, 0.1f); }},
        {"animation missing file",
         [] { return fw::Animation::createWithFiles({"/nonexistent/frame.png"}, 0.1f); }},
        {"animate of null", [] { return fw::Animate::create(nullptr); }},
        {"animate without frames", [] { return fw::Animate::create(fw::Animation::create({}, 0.1f)); }},
    };
    for (const auto& [name, make] : cases) {
        // A new capture for each case, so that a line logged by an earlier one cannot satisfy this
        // check.
        LogCapture capture;
        EXPECT_EQ(make(), nullptr) << name;
        EXPECT_FALSE(capture.lines().empty()) << name;
    }
    // A null among valid actions is left out with one log line and the rest is used: two actions
    // lasting 0.1 + 0.2 = 0.3 s.
    LogCapture capture;
    auto* sequence =
        fw::Sequence::create({fw::DelayTime::create(0.1f), nullptr, fw::DelayTime::create(0.2f)});
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->getActionCount(), 2u);
    EXPECT_NEAR(sequence->getDuration(), 0.3f, 1e-6);
    EXPECT_EQ(capture.lines().size(), 1u);
    // The same action object given twice to a spawn is kept once, as one object cannot run twice
    // at the same time. That logs the second line in this capture.
    auto* twice = fw::DelayTime::create(0.1f);
    auto* spawn = fw::Spawn::create(twice, twice);
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->getActionCount(), 1u);
    EXPECT_EQ(capture.lines().size(), 2u);
}

// ---- Animate

fw::Texture* solidTexture(int width, int height, uint8_t red) {
    RefPtr<fw::Image> image(fw::Image::create());
    std::vector<uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 255);
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = red;
    // ASSERT macros need a function that returns void, so the check in this helper is an EXPECT.
    EXPECT_TRUE(image->initWithRawData(rgba.data(), width, height));
    return fw::Texture::createWithImage(*image);
}

// The harness is declared first, so it is built before the textures and destroyed after them. The
// original and the three frames all differ in size, which lets the tests check that a sprite takes
// over the size of the picture it shows.
class AnimateTest : public ::testing::Test {
protected:
    Harness h{{768, 1024}};
    RefPtr<fw::Texture> original{solidTexture(1, 1, 0)};
    std::vector<RefPtr<fw::Texture>> frames{solidTexture(2, 2, 10), solidTexture(3, 1, 20),
                                            solidTexture(4, 4, 30)};

    fw::Sprite* addSprite() {
        fw::Sprite* sprite = fw::Sprite::createWithTexture(original.get());
        h.scene()->addChild(sprite);
        return sprite;
    }
    // Returns the index of the frame shown, -1 for the original texture and -2 for anything else.
    // Textures are compared by address, so an equal copy would count as -2.
    [[nodiscard]] int shownFrame(const fw::Sprite* sprite) const {
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (sprite->getTexture() == frames[i].get()) return static_cast<int>(i);
        return sprite->getTexture() == original.get() ? -1 : -2;
    }
};

// Three frames of 0.1 s, shown twice, last 0.6 s or 36 steps. Both sprites share one animation
// object, and its restore flag is changed between the two runs.
TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndRestoresTheOriginal) {
    auto* animation = fw::Animation::create(frames, 0.1f, 2);
    ASSERT_NE(animation, nullptr);
    animation->setRestoreOriginalFrame(true);
    EXPECT_NEAR(animation->getDuration(), 0.6f, 1e-6);
    fw::Sprite* restoring = addSprite();
    restoring->runAction(fw::Animate::create(animation));
    // The first sprite must still restore at its end, so the running action has to keep the flag
    // as it was when it was set up and not read it again later.
    animation->setRestoreOriginalFrame(false);
    fw::Sprite* keeping = addSprite();
    keeping->runAction(fw::Animate::create(animation));

    std::vector<int> shown;
    for (int frame = 1; frame <= 36; ++frame) {
        h.stepFrames(1);
        shown.push_back(shownFrame(keeping));
        // On the last step the two sprites differ on purpose: one goes back to the original while
        // the other keeps the final frame.
        if (frame < 36) {
            EXPECT_EQ(shownFrame(restoring), shown.back()) << "frame " << frame;
        }
    }
    // Each picture holds for 6 steps: step 5 gives 0, step 6 gives 1, step 12 gives 2, and step 18
    // starts the second loop at 0. Step 36 would give 0 again, but the animation is over there, so
    // the last picture, 2, stays.
    std::vector<int> expected;
    for (int frame = 1; frame <= 36; ++frame)
        expected.push_back(frame / 6 % 3);
    expected.back() = 2;
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(keeping->getContentSize(), fw::Size(4, 4));
    EXPECT_EQ(restoring->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shownFrame(restoring), -1);
    EXPECT_EQ(restoring->getContentSize(), fw::Size(1, 1));
}

TEST_F(AnimateTest, StoppingMidwayRestoresTheOriginalFrame) {
    auto* animation = fw::Animation::create(frames, 0.1f);
    animation->setRestoreOriginalFrame(true);
    fw::Sprite* sprite = addSprite();
    auto* animate = fw::Animate::create(animation);
    sprite->runAction(animate);
    // 8 steps are past the first change at 6 and before the second at 12, so the middle frame of 3
    // by 1 is showing.
    h.stepFrames(8);
    EXPECT_EQ(shownFrame(sprite), 1);
    EXPECT_EQ(sprite->getContentSize(), fw::Size(3, 1));
    // Stopping early has to restore as a normal end does, including the sprite's size.
    sprite->stopAction(animate);
    EXPECT_EQ(shownFrame(sprite), -1);
    EXPECT_EQ(sprite->getContentSize(), fw::Size(1, 1));
}

// At 0.05 s each picture holds for 3 steps and a loop takes 9. Step 9 must show picture 0 again,
// so restarting may neither skip a step nor hold the last picture longer.
TEST_F(AnimateTest, LoopsForeverInsideRepeatForever) {
    auto* animation = fw::Animation::create(frames, 0.05f);
    fw::Sprite* sprite = addSprite();
    sprite->runAction(fw::RepeatForever::create(fw::Animate::create(animation)));
    std::vector<int> shown;
    for (int frame = 1; frame <= 24; ++frame) {
        h.stepFrames(1);
        shown.push_back(shownFrame(sprite));
    }
    std::vector<int> expected;
    for (int frame = 1; frame <= 24; ++frame)
        expected.push_back(frame / 3 % 3);
    EXPECT_EQ(shown, expected);
}

TEST_F(AnimateTest, ANodeThatIsNotASpriteIsLeftAloneWithOneLogLine) {
    LogCapture capture;
    fw::Node* node = addNode(h);
    node->setName("plain");
    // One run is 3 frames long, so the 20 steps below restart the action several times. The
    // message must still appear once, and it must contain the node's name.
    node->runAction(fw::RepeatForever::create(fw::Animate::create(fw::Animation::create(frames, kFrame))));
    h.stepFrames(20);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("plain"), std::string::npos);
    EXPECT_EQ(node->getContentSize(), fw::Size(0, 0));
}

TEST_F(AnimateTest, FramesFromFilesGoThroughTheTextureCache) {
    fw::testing::TemporaryDirectory dir("fw-actions");
    ASSERT_TRUE(dir.isValid());
    std::vector<std::string> files;
    for (int i = 0; i < 2; ++i) {
        RefPtr<fw::Image> image(fw::Image::create());
        // The pictures are 1 by 2 and 2 by 2, so the sprite's size tells which file is showing.
        ASSERT_TRUE(image->initWithSize(i + 1, 2));
        std::string path = dir.file("frame" + std::to_string(i) + ".png");
        ASSERT_TRUE(image->saveToPNG(path));
        files.push_back(path);
    }
    auto* animation = fw::Animation::createWithFiles(files, 0.1f);
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->getFrames().size(), 2u);
    // The frame must be the very texture the cache holds under the file's path, not a second copy
    // loaded beside it.
    EXPECT_EQ(animation->getFrames()[0].get(), h.director().getTextureCache().getTextureForKey(files[0]));
    fw::Sprite* sprite = addSprite();
    sprite->runAction(fw::Animate::create(animation));
    h.stepFrames(1);
    EXPECT_EQ(sprite->getContentSize(), fw::Size(1, 2));
    // Together with the step above this makes 6, the end of the first picture's 0.1 s, so the
    // second one is showing.
    h.stepFrames(5);
    EXPECT_EQ(sprite->getContentSize(), fw::Size(2, 2));
}

} // namespace
