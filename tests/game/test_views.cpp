/*
 * Runs the base view and the pop-up view in a test harness to check hit tests, touch delivery, the
 * throttled sound effect and the gray picture behind the content. Two small subclasses count the
 * touches they hear, and the fixture adds a late listener that counts the touches no view has
 * claimed, so the counters show how far a touch travelled. A view has to be in the harness's scene
 * to hear touches or to tick, so the tests add it first, then step or tap, then compare.
 */
#include "FrameTestContent.h"

#include "frame/ZelkBaseView.h"
#include "frame/ZelkUIView.h"
#include "fw/director/Director.h"
#include "fw/events/EventDispatcher.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/events/Touch.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using fw::testing::Harness;

namespace {

// A view that claims touches on its "button" child and records what it hears.
class ButtonView : public ZelkBaseView {
public:
    static ButtonView* create() { return fw::makeAutoreleased<ButtonView>(); }

    // The button is 100 by 100 with a centred anchor at (200, 300), so it covers x 150 to 250 and
    // y 250 to 350: a tap at (200, 300) hits and one at (600, 900) misses. setUINode records the
    // root for onTouchBegan to fetch, and addChild puts it in the view's tree.
    void onRun() override {
        ++runs;
        fw::Node* root = fw::Node::create();
        root->setContentSize(fw::Size(768, 1024));
        setUINode(root);
        addChild(root);
        fw::Node* button = fw::Node::create();
        button->setName("button");
        button->setContentSize(fw::Size(100, 100));
        button->setAnchorPoint(fw::Vec2(0.5f, 0.5f));
        button->setPosition(200, 300);
        root->addChild(button);
    }
    // began goes up before the hit test, so a touch that misses the button still counts as heard.
    // It brings no onTouchEnded, which is how began can run ahead of ended.
    bool onTouchBegan(fw::Touch* touch, fw::Event*) override {
        ++began;
        fw::Node* button = getUINode()->getChildByName("button");
        if (!getIsClickNode(button, touch->getLocation())) return false;
        setClickNode(button);
        return true;
    }
    // Also reached when a claimed touch is cancelled, as
    // TopmostViewGetsTheTouchFirstAndCancelEndsIt expects.
    void onTouchEnded(fw::Touch*, fw::Event*) override { ++ended; }

    int runs = 0;
    int began = 0;
    int ended = 0;
};

// A pop-up that claims every touch.
class GreedyPopup : public ZelkUIView {
public:
    static GreedyPopup* create() { return fw::makeAutoreleased<GreedyPopup>(); }
    bool onTouchBegan(fw::Touch*, fw::Event*) override {
        ++began;
        return true;
    }
    void onTouchEnded(fw::Touch*, fw::Event*) override { ++ended; }
    int began = 0;
    int ended = 0;
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        backstop = fw::EventListenerTouchOneByOne::create();
        // Returning false keeps the backstop from claiming anything. With priority 1 it is served
        // after the views, so an unchanged backstopBegans means the touch was swallowed and one
        // more means it was passed on.
        backstop->onTouchBegan = [this](fw::Touch*, fw::Event*) {
            ++backstopBegans;
            return false;
        };
        h.director().getEventDispatcher().addEventListenerWithFixedPriority(backstop, 1);
    }

    Harness h{fw::Size(768, 1024)};
    FrameTestContent content;
    fw::EventListenerTouchOneByOne* backstop = nullptr;
    int backstopBegans = 0;
};

// The anchor keeps the node's default, so position is the box's lower left corner, and the
// coordinates in the tests rely on that.
fw::Node* makeBox(fw::Node* parent, const fw::Vec2& position, const fw::Size& size) {
    fw::Node* node = fw::Node::create();
    node->setContentSize(size);
    node->setPosition(position);
    parent->addChild(node);
    return node;
}

TEST_F(ViewTest, CreateRunsOnRunOnceThroughInit) {
    ButtonView* view = ButtonView::create();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->runs, 1);
    ASSERT_NE(view->getUINode(), nullptr);
    EXPECT_EQ(view->getUINode()->getParent(), view);
    EXPECT_EQ(view->getClickNode(), nullptr);
    EXPECT_EQ(view->getUIBgNode(), nullptr);
}

TEST_F(ViewTest, HitTestGatesAndParentSpace) {
    ZelkBaseView* view = ZelkBaseView::create();
    h.scene()->addChild(view);
    // A parent moved and scaled, so that the point must be converted into its space.
    fw::Node* grandparent = makeBox(view, fw::Vec2(0, 0), fw::Size(768, 1024));
    fw::Node* parent = makeBox(grandparent, fw::Vec2(100, 50), fw::Size(300, 300));
    parent->setScale(2.0f);
    // Window points map to the parent's space as (x - 100) / 2 and (y - 50) / 2, where the box
    // runs from 10 to 30 on both axes: x = 121 gives 10.5 and hits, x = 119 gives 9.5 and misses,
    // and y = 111 gives 30.5 and misses.
    fw::Node* box = makeBox(parent, fw::Vec2(10, 10), fw::Size(20, 20));
    // The box covers window x 120..160, y 70..110.
    const fw::Vec2 inside(140, 90);

    EXPECT_TRUE(view->getIsClickNode(box, inside));
    EXPECT_TRUE(view->getIsClickNode(box, fw::Vec2(121, 71)));
    EXPECT_FALSE(view->getIsClickNode(box, fw::Vec2(119, 90)));
    EXPECT_FALSE(view->getIsClickNode(box, fw::Vec2(140, 111)));
    EXPECT_FALSE(view->getIsClickNode(nullptr, inside));

    // Each case closes one gate and opens it again. The lambdas capture nothing, which lets them
    // convert to plain function pointers, so the nodes are passed in as arguments.
    struct Case {
        const char* name;
        void (*change)(fw::Node* box, fw::Node* parent, fw::Node* grandparent);
        void (*undo)(fw::Node* box, fw::Node* parent, fw::Node* grandparent);
    };
    const Case cases[] = {
        {"own opacity 0", [](fw::Node* b, fw::Node*, fw::Node*) { b->setOpacity(0); },
         [](fw::Node* b, fw::Node*, fw::Node*) { b->setOpacity(255); }},
        {"hidden", [](fw::Node* b, fw::Node*, fw::Node*) { b->setVisible(false); },
         [](fw::Node* b, fw::Node*, fw::Node*) { b->setVisible(true); }},
        {"hidden parent", [](fw::Node*, fw::Node* p, fw::Node*) { p->setVisible(false); },
         [](fw::Node*, fw::Node* p, fw::Node*) { p->setVisible(true); }},
        {"hidden grandparent", [](fw::Node*, fw::Node*, fw::Node* g) { g->setVisible(false); },
         [](fw::Node*, fw::Node*, fw::Node* g) { g->setVisible(true); }},
    };
    for (const Case& c : cases) {
        c.change(box, parent, grandparent);
        EXPECT_FALSE(view->getIsClickNode(box, inside)) << c.name;
        EXPECT_FALSE(view->getIsClickNodeRect(box, inside, 10.0f)) << c.name;
        c.undo(box, parent, grandparent);
        EXPECT_TRUE(view->getIsClickNode(box, inside)) << c.name;
    }
    // Opacity 1 is "present but not seen": still hit.
    box->setOpacity(1);
    EXPECT_TRUE(view->getIsClickNode(box, inside));
    // A transparent parent does not hide the child: only the node's own opacity counts.
    box->setOpacity(255);
    parent->setOpacity(0);
    EXPECT_TRUE(view->getIsClickNode(box, inside));
}

TEST_F(ViewTest, RectHitTestUsesASquareAroundThePointInParentSpace) {
    ZelkBaseView* view = ZelkBaseView::create();
    h.scene()->addChild(view);
    fw::Node* box = makeBox(view, fw::Vec2(100, 100), fw::Size(50, 50));
    // 5 points left of the box: a square of side 12 reaches it, a square of side 8 does not.
    EXPECT_TRUE(view->getIsClickNodeRect(box, fw::Vec2(95, 120), 12.0f));
    // Half the side lies on each side of the point: side 12 spans x 89 to 101 and crosses the left
    // edge at 100, side 8 spans 91 to 99 and stops short.
    EXPECT_FALSE(view->getIsClickNodeRect(box, fw::Vec2(95, 120), 8.0f));
    EXPECT_FALSE(view->getIsClickNode(box, fw::Vec2(95, 120)));
    EXPECT_FALSE(view->getIsClickNodeRect(nullptr, fw::Vec2(120, 120), 100.0f));
}

TEST_F(ViewTest, PlayEffectIsThrottledToOnceEveryHalfSecondFromEnter) {
    content.writeSound("sound/scrub.mp3");
    ButtonView* view = ButtonView::create();
    // Before the view enters there is no tick at all.
    view->onPlayEffect("scrub.mp3");
    EXPECT_TRUE(content.playedEffects().empty());
    h.scene()->addChild(view);

    std::vector<uint64_t> frames;
    // An effect is asked for on every frame, and the growth of the played list tells which frames
    // let it through.
    for (int frame = 1; frame <= 125; ++frame) {
        h.stepFrames(1);
        const std::size_t before = content.playedEffects().size();
        view->onPlayEffect("scrub.mp3");
        if (content.playedEffects().size() != before) frames.push_back(static_cast<uint64_t>(frame));
    }
    // Ten ticks of 0.05 s are 30 frames.
    EXPECT_EQ(frames, (std::vector<uint64_t>{30, 60, 90, 120}));
    for (const std::string& name : content.playedEffects())
        EXPECT_EQ(name, "scrub.mp3");
}

TEST_F(ViewTest, PlayEffectStopsCountingAfterExit) {
    content.writeSound("sound/scrub.mp3");
    ButtonView* view = ButtonView::create();
    // The extra reference keeps the view alive once its parent lets go of it; the release at the
    // end balances it.
    view->retain();
    h.scene()->addChild(view);
    h.stepSeconds(0.25);
    view->removeFromParent(fw::Cleanup::No);
    // The 0.25 s in the scene is half the needed wait. Were the tick still counting outside, this
    // further second would carry it past 0.5 s and the effect would play.
    h.stepSeconds(1.0);
    view->onPlayEffect("scrub.mp3");
    EXPECT_TRUE(content.playedEffects().empty()) << "the tick ran while the view was out of the scene";
    view->release();
}

TEST_F(ViewTest, ClaimedTouchIsSwallowedAndUnclaimedPassesOn) {
    ButtonView* view = ButtonView::create();
    h.scene()->addChild(view);

    h.tap(fw::Vec2(200, 300));
    EXPECT_EQ(view->began, 1);
    EXPECT_EQ(view->ended, 1);
    EXPECT_EQ(backstopBegans, 0);

    h.tap(fw::Vec2(600, 900));
    EXPECT_EQ(view->began, 2);
    EXPECT_EQ(view->ended, 1);
    EXPECT_EQ(backstopBegans, 1);

    // The base view claims nothing.
    view->removeFromParent();
    h.scene()->addChild(ZelkBaseView::create());
    h.tap(fw::Vec2(200, 300));
    EXPECT_EQ(backstopBegans, 2);
}

TEST_F(ViewTest, TopmostViewGetsTheTouchFirstAndCancelEndsIt) {
    ButtonView* below = ButtonView::create();
    // Both buttons cover the same points and both views get the same default z-order, so the one
    // added later is on top and must claim the touch alone.
    ButtonView* above = ButtonView::create();
    h.scene()->addChild(below);
    h.scene()->addChild(above);
    h.touchDown(fw::Vec2(200, 300));
    h.stepFrames(1);
    h.touchCancel(fw::Vec2(200, 300));
    h.stepFrames(1);
    EXPECT_EQ(above->began, 1);
    EXPECT_EQ(above->ended, 1);
    EXPECT_EQ(below->began, 0);
}

TEST_F(ViewTest, EnteringAgainRegistersOneListenerOnly) {
    ButtonView* view = ButtonView::create();
    view->retain();
    h.scene()->addChild(view);
    view->removeFromParent(fw::Cleanup::No);
    h.tap(fw::Vec2(200, 300));
    EXPECT_EQ(view->began, 0) << "a view out of the scene heard a touch";
    h.scene()->addChild(view);
    h.tap(fw::Vec2(200, 300));
    EXPECT_EQ(view->began, 1);
    EXPECT_EQ(view->ended, 1);
    view->release();
}

TEST_F(ViewTest, PopupSeesTouchesBeforeEveryListenerBehindIt) {
    ButtonView* scene = ButtonView::create();
    h.scene()->addChild(scene);
    int effectBegans = 0;
    fw::EventListenerTouchOneByOne* effectGate = fw::EventListenerTouchOneByOne::create();
    effectGate->onTouchBegan = [&effectBegans](fw::Touch*, fw::Event*) {
        ++effectBegans;
        return false;
    };
    // Priority -2 comes ahead of listeners ordered by the scene graph, so this gate would count
    // the touch before a plain view saw it. effectBegans staying 0 shows that the pop-up was
    // served even earlier.
    h.director().getEventDispatcher().addEventListenerWithFixedPriority(effectGate, -2);
    // Added below the scene view in drawing order, yet served first.
    GreedyPopup* popup = GreedyPopup::create();
    h.scene()->addChild(popup, -10);

    h.tap(fw::Vec2(200, 300));
    EXPECT_EQ(popup->began, 1);
    EXPECT_EQ(popup->ended, 1);
    EXPECT_EQ(effectBegans, 0);
    EXPECT_EQ(scene->began, 0);
    EXPECT_EQ(backstopBegans, 0);
}

TEST_F(ViewTest, PopupAfterClearEventNeitherReactsNorSwallows) {
    ButtonView* scene = ButtonView::create();
    h.scene()->addChild(scene);
    GreedyPopup* popup = GreedyPopup::create();
    h.scene()->addChild(popup);
    // The pop-up stays in the scene after this. The first tap must reach the button below it; the
    // second misses the button and must go on to the backstop.
    popup->clearEvent();

    h.tap(fw::Vec2(200, 300));
    EXPECT_EQ(popup->began, 0);
    EXPECT_EQ(scene->began, 1);
    EXPECT_EQ(scene->ended, 1);
    h.tap(fw::Vec2(600, 900));
    EXPECT_EQ(backstopBegans, 1);
    EXPECT_EQ(popup->began, 0);
}

TEST_F(ViewTest, PopupHasNoEffectTickAndLeavesWithItsListener) {
    content.writeSound("sound/scrub.mp3");
    GreedyPopup* popup = GreedyPopup::create();
    h.scene()->addChild(popup);
    h.stepSeconds(2.0);
    popup->onPlayEffect("scrub.mp3");
    EXPECT_TRUE(content.playedEffects().empty());

    popup->removeFromParent();
    h.tap(fw::Vec2(10, 10));
    EXPECT_EQ(backstopBegans, 1);
}

TEST(GrayLayer, CoversTheWindowExactlyBehindTheLayout) {
    Harness h{fw::Size(600, 900)};
    FrameTestContent content;
    // A 10 by 16 picture in a 600 by 900 window needs a factor of 60 across and 56.25 up, so one
    // uniform scale could not give the exact box checked below.
    content.writePicture("common/hui.png", 10, 16, 0, 0, 0, 128);
    ZelkBaseView* view = ZelkBaseView::create();
    view->addGrayLayer();
    fw::Node* layout = fw::Node::create();
    view->addChild(layout);
    h.scene()->addChild(view);

    // Asserted before front(), which must not be called on an empty list. The gray sprite has to
    // be the first child so that the layout, added later, is drawn over it.
    ASSERT_EQ(view->getChildrenCount(), 2u);
    auto* gray = dynamic_cast<fw::Sprite*>(view->getChildren().front());
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->getLocalZOrder(), 0);
    const fw::Rect box = gray->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 0.0f);
    EXPECT_FLOAT_EQ(box.origin.y, 0.0f);
    EXPECT_FLOAT_EQ(box.size.width, 600.0f);
    EXPECT_FLOAT_EQ(box.size.height, 900.0f);
}

TEST(GrayLayer, MissingPictureAddsNothing) {
    Harness h{fw::Size(600, 900)};
    FrameTestContent content;
    ZelkBaseView* view = ZelkBaseView::create();
    view->addGrayLayer();
    EXPECT_EQ(view->getChildrenCount(), 0u);
}

} // namespace
