// Drag view, tool bar and paged tool bar, on small bars built in code: the dragged copy's life on the effects
// layer, the click and drag thresholds, locks, boxes, home positions, hints, paging by swipe and the dots.
#include "support/GameHarness.h"

#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkMainLayer.h"
#include "fw/actions/Action.h"
#include "fw/director/Director.h"
#include "fw/events/Touch.h"
#include "fw/image/TextureCache.h"
#include "fw/particles/MotionStreak.h"
#include "fw/scene/Sprite.h"
#include "locks/ZelkLockManager.h"
#include "rewards/CollectionManager.h"
#include "tools/MoveToolView.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// A phone window: small scale 1080 / 768, so a drag starts 84.375 points above the press.
const fw::Size kWindow(1080, 1920);
constexpr float kSmall = 1080.0f / 768.0f;
constexpr float kOffBar = 60.0f * kSmall;
const char* const kToolPicture = "mainbtn_home.png";

// The parent keeps the sprite alive, so the returned pointer is good as long as the sprite stays
// in the tree. The tag matters for shadows: a "yingzi" belongs to the tool with the same tag.
fw::Sprite* addSprite(fw::Node* parent, const std::string& name, int tag, const fw::Vec2& position,
                      const char* picture = kToolPicture) {
    fw::Sprite* sprite = fw::Sprite::create(picture);
    sprite->setName(name);
    sprite->setTag(tag);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

// Page i of the bar at x = (i − 1) × 768: "pen" (tag 1) with its shadow and a decoration lying over it, a
// locked "icon_meimao1" (tag 3), two boxes and two names that are no box on page 1; "brush" on page 2; an
// empty page 3; "bg" under the bar.
template <class Base> class RecordingBar : public Base {
public:
    static RecordingBar* create() { return fw::makeAutoreleased<RecordingBar>(); }

    // The base class finds its parts by name, so "bg", "tool" and "tool1" to "tool3" must keep
    // these spellings. Both paged set-ups call onInitPage straight after install, so the tree has
    // to stand once the bar has been added.
    void onRun() override {
        fw::Node* ui = fw::Node::create();
        ui->setContentSize(fw::Size(768, 1024));
        fw::Node* bg = fw::Node::create();
        bg->setName("bg");
        bg->setContentSize(fw::Size(1080, 300));
        ui->addChild(bg);
        fw::Node* tools = fw::Node::create();
        tools->setName("tool");
        ui->addChild(tools);
        for (int page = 1; page <= 3; ++page) {
            fw::Node* group = fw::Node::create();
            group->setName("tool" + std::to_string(page));
            group->setPosition(float(page - 1) * 768.0f, 0.0f);
            tools->addChild(group);
        }
        fw::Node* first = tools->getChildByName("tool1");
        // The order of creation counts: the position list is checked by index, where the pen is
        // entry 1 behind its shadow. Page 1 holds 11 sprites and page 2 one, which makes the 12
        // positions expected later.
        addSprite(first, "yingzi", 1, fw::Vec2(200, 100), "common/hui.png");
        addSprite(first, "pen", 1, fw::Vec2(200, 150));
        addSprite(first, "noclick", -1, fw::Vec2(210, 150));
        addSprite(first, "noclick", -1, fw::Vec2(700, 40));
        addSprite(first, "icon_meimao1", 3, fw::Vec2(400, 150));
        // All six lie on one spot, so a tap could not pick one of them; the box test hands the
        // nodes to onDecodeHeZiState directly.
        for (const char* name : {"a_kai", "a_guan", "b_kai", "b_guan", "_kai", "guan"})
            addSprite(first, name, -1, fw::Vec2(600, 250));
        addSprite(tools->getChildByName("tool2"), "brush", 2, fw::Vec2(200, 150));
        this->setUINode(ui);
        this->addChild(ui);
    }

    // Counts refused attempts too. The drop node must be set before onDropBegin, which takes the
    // picture from it and hides it, and the click node must be read here because it is null once
    // the drag has been accepted.
    bool onToolDropBegan(fw::Touch* touch) override {
        ++dropBegans;
        if (!acceptDrag) return false;
        this->setDropNode(this->getClickNode());
        this->onDropBegin(touch, "", false, false);
        return true;
    }
    void onToolDropMoved(fw::Touch* touch) override {
        ++dropMoves;
        this->onDropMove(touch);
    }
    void onToolDropEnded(fw::Touch* touch) override {
        ++dropEnds;
        this->onDropEnd(touch);
    }
    // Records the name at the moment of the call, while the click node is still set, so that tests
    // can compare the whole sequence of clicks.
    void onToolClick(fw::Touch*) override { clicks.push_back(this->getClickNode()->getName()); }

    [[nodiscard]] fw::Node* tool(const std::string& page, const std::string& name) const {
        return this->getUINode()->getChildByName("tool")->getChildByName(page)->getChildByName(name);
    }

    // Set to false, it makes the bar refuse the drag before any drop node or copy exists.
    bool acceptDrag = true;
    int dropBegans = 0;
    int dropMoves = 0;
    int dropEnds = 0;
    std::vector<std::string> clicks;
};

class PagedBar : public RecordingBar<MoveToolView> {
public:
    // Hides the inherited create(), which would build a plain RecordingBar without the page hook
    // below.
    static PagedBar* create() { return fw::makeAutoreleased<PagedBar>(); }
    // The hook reads the current page itself, so the list shows the page turned to, not the one
    // left.
    void onDecodePage() override { pages.push_back(getCurrentPage()); }
    std::vector<int> pages;
};

using Bar = RecordingBar<ToolView>;

// Null when no copy is on the layer. With two copies there at once the name alone does not tell
// them apart, so the test with a second drag asks the bar for its current copy instead.
fw::Node* dropView() {
    return ZelkEffectLayer::getInstance()->getChildByName("drop_view");
}

class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.stepSeconds(3.0);
        // No card can be won, so that a release never puts a pop-up on the effects layer.
        for (COLLECT_TYPE& card : CollectionManager::getInstance()->getCollectList())
            card.found = true;
    }

    // The view arrives autoreleased, and adding it to the main layer is what keeps it alive. A
    // test that removes a bar and goes on reading it must hold a RefPtr of its own.
    template <class View> View* install(View* view) {
        ZelkMainLayer::getInstance()->addChild(view, 10);
        return view;
    }

    // Press, move and release each run one frame after the touch. That frame counts in the
    // timings: a flight back has already used one frame when release returns.
    void press(const fw::Vec2& at) {
        game.touchDown(at);
        game.stepFrames(1);
    }
    void move(const fw::Vec2& to) {
        game.touchMove(to);
        game.stepFrames(1);
    }
    void release(const fw::Vec2& at) {
        game.touchUp(at);
        game.stepFrames(1);
    }

    // Counts from the start of the game, so tests take the number before an action and compare the
    // difference. The file name is searched for within the entry, so a folder in front of it does
    // no harm.
    int clickSounds() const {
        int count = 0;
        for (const std::string& effect : game.getPlayedEffects())
            count += effect.find("click_btn.mp3") != std::string::npos;
        return count;
    }

    GameHarness game{kWindow};
};

// ---- drag view

TEST_F(ToolsTest, TheCopyShowsTheToolOnTheEffectsLayerAndFliesBackInHalfASecond) {
    Bar* bar = install(Bar::create());
    game.stepFrames(1);
    fw::Node* pen = bar->tool("tool1", "pen");
    fw::Node* shadow = bar->tool("tool1", "yingzi");
    press(fw::Vec2(200, 150));
    // One point past the threshold, at y = 235.375. The copy has to appear under the finger at
    // once, not at the tool's place.
    move(fw::Vec2(200, 150 + kOffBar + 1));

    fw::Node* copy = dropView();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy, bar->getDropingView());
    EXPECT_EQ(copy->getLocalZOrder(), 100);
    EXPECT_FLOAT_EQ(copy->getScaleX(), kSmall);
    EXPECT_EQ(copy->getPosition(), fw::Vec2(200, 150 + kOffBar + 1));
    EXPECT_EQ(static_cast<fw::Sprite*>(copy)->getTexture(), static_cast<fw::Sprite*>(pen)->getTexture())
        << "an empty picture name shows the tool's own picture";
    EXPECT_FALSE(pen->isVisible());
    EXPECT_FALSE(shadow->isVisible());
    EXPECT_EQ(bar->getDropNode(), pen);

    move(fw::Vec2(500, 800));
    EXPECT_EQ(copy->getPosition(), fw::Vec2(500, 800));
    // The move that started the drag went to onToolDropBegan alone, so just the second move counts
    // here.
    EXPECT_EQ(bar->dropMoves, 1);

    release(fw::Vec2(500, 800));
    EXPECT_EQ(bar->dropEnds, 1);
    // With the frame inside release this is frame 29, or 0.483 s, and the copy is still in the
    // air. The next frame completes 0.5 s, and the copy goes and the tool returns in that same
    // frame.
    game.stepFrames(28);
    ASSERT_EQ(dropView(), copy) << "still flying back";
    EXPECT_FALSE(pen->isVisible());
    game.stepFrames(1);
    EXPECT_EQ(dropView(), nullptr);
    EXPECT_TRUE(pen->isVisible());
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_EQ(bar->getDropNode(), nullptr);
    EXPECT_EQ(bar->getDropingView(), nullptr);
}

TEST_F(ToolsTest, RemovalWithHideLeavesTheToolAndItsShadowHidden) {
    Bar* bar = install(Bar::create());
    game.stepFrames(1);
    fw::Node* pen = bar->tool("tool1", "pen");
    bar->setDropNode(pen);
    fw::Touch touch(0, fw::Vec2(300, 600));
    // The drag functions are called directly with a hand-made touch, so neither the bar's
    // thresholds nor its hit test play a part.
    bar->onDropBegin(&touch, "", false, false);
    // Hiding applies to the tool, not to the state of the drag: the drop node is still cleared, so
    // the next drag starts from nothing.
    bar->onRemoveDropView(DROP_NODE_HIDE, false);
    game.stepFrames(1);
    EXPECT_EQ(dropView(), nullptr);
    EXPECT_FALSE(pen->isVisible());
    EXPECT_FALSE(bar->tool("tool1", "yingzi")->isVisible());
    EXPECT_EQ(bar->getDropNode(), nullptr);
}

TEST_F(ToolsTest, ASecondDragDuringTheFlightBackKeepsItsCopyAndItsDropNode) {
    Bar* bar = install(Bar::create());
    game.stepFrames(1);
    fw::Node* pen = bar->tool("tool1", "pen");
    fw::Node* brush = bar->tool("tool2", "brush");
    fw::Touch touch(0, fw::Vec2(300, 600));
    bar->setDropNode(pen);
    bar->onDropBegin(&touch, "", false, false);
    // Landing takes the first copy off the layer, which may free it; the RefPtr lets the test
    // still ask for its parent.
    const fw::RefPtr<fw::Sprite> first(bar->getDropingView());
    bar->onDropEnd(&touch);
    game.stepFrames(10);
    bar->setDropNode(brush);
    bar->onDropBegin(&touch, "common/hui.png", false, false);
    fw::Sprite* second = bar->getDropingView();
    ASSERT_NE(second, first.get());
    // 10 and 25 frames make 35, past the 30 of the first flight, so the first copy lands while the
    // second is being dragged. Its landing must bring back the pen and leave the current copy and
    // drop node alone, which by then belong to the brush.
    game.stepFrames(25);
    EXPECT_EQ(first->getParent(), nullptr) << "the first copy landed";
    EXPECT_TRUE(pen->isVisible());
    EXPECT_EQ(second->getParent(), ZelkEffectLayer::getInstance());
    EXPECT_EQ(bar->getDropingView(), second);
    EXPECT_EQ(bar->getDropNode(), brush);
    EXPECT_FALSE(brush->isVisible());
}

TEST_F(ToolsTest, WithoutACopyTheSourceIsNeverLeftHidden) {
    Bar* bar = install(Bar::create());
    game.stepFrames(1);
    fw::Node* pen = bar->tool("tool1", "pen");
    fw::Node* notASprite = bar->getUINode()->getChildByName("bg");
    fw::Touch touch(0, fw::Vec2(300, 600));
    struct Case {
        fw::Node* source;
        const char* picture;
    };
    // Two ways to end up without a copy: a picture that cannot be loaded, and an empty name on a
    // plain node, which has no texture to borrow.
    for (const Case c : {Case{pen, "no/such_picture.png"}, Case{notASprite, ""}}) {
        bar->setDropNode(c.source);
        bar->onDropBegin(&touch, c.picture, false, true);
        EXPECT_EQ(bar->getDropingView(), nullptr);
        EXPECT_EQ(dropView(), nullptr);
        EXPECT_TRUE(c.source->isVisible());
        EXPECT_TRUE(bar->tool("tool1", "yingzi")->isVisible());
        // Moving and ending must cope with a missing copy. There is no flight to wait for, so the
        // drop node has to be null as soon as onDropEnd returns.
        bar->onDropMove(&touch);
        bar->onDropEnd(&touch);
        EXPECT_EQ(bar->getDropNode(), nullptr);
        EXPECT_TRUE(c.source->isVisible());
    }
    game.stepFrames(2);
    game.tap(fw::Vec2(200, 150));
    EXPECT_EQ(bar->clicks, std::vector<std::string>{"pen"}) << "no touch is swallowed afterwards";
}

TEST_F(ToolsTest, ATrailFollowsTheCopyUntilTheDragEnds) {
    Bar* bar = install(Bar::create());
    game.stepFrames(1);
    bar->setDropNode(bar->tool("tool1", "pen"));
    fw::Touch touch(0, fw::Vec2(300, 600));
    bar->onDropBegin(&touch, "", true, true);
    fw::MotionStreak* streak = bar->getStreak();
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(streak->getParent(), ZelkEffectLayer::getInstance());
    EXPECT_FLOAT_EQ(streak->getStrokeWidth(), 10.0f * kSmall);
    // onDropMove takes the place from the touch, so the touch has to be moved first. The trail
    // then sits at the finger itself, with no offset.
    touch.moveTo(fw::Vec2(400, 700));
    bar->onDropMove(&touch);
    EXPECT_EQ(streak->getPosition(), fw::Vec2(400, 700));
    bar->onDropEnd(&touch);
    EXPECT_EQ(bar->getStreak(), nullptr);
    EXPECT_EQ(streak->getParent(), nullptr);
}

TEST_F(ToolsTest, AViewWithoutToolsNeverTouchesShadows) {
    ZelkDropView* view = install(ZelkDropView::create());
    fw::Node* ui = fw::Node::create();
    view->setUINode(ui);
    view->addChild(ui);
    fw::Sprite* item = addSprite(ui, "item", 4, fw::Vec2(100, 100));
    // Name and tag match the item just as on a tool bar, but there is no "tool" node here, so the
    // view must not treat this sprite as the item's shadow.
    fw::Sprite* shadow = addSprite(ui, "yingzi", 4, fw::Vec2(100, 80));
    game.stepFrames(1);
    view->setDropNode(item);
    fw::Touch touch(0, fw::Vec2(300, 600));
    view->onDropBegin(&touch, "", false, false);
    EXPECT_FALSE(item->isVisible());
    EXPECT_TRUE(shadow->isVisible());
    // Hidden by hand to test the other half: the end of the flight shows the item again and must
    // not show this sprite along with it.
    shadow->setVisible(false);
    view->onDropEnd(&touch);
    game.stepSeconds(0.6);
    EXPECT_TRUE(item->isVisible());
    EXPECT_FALSE(shadow->isVisible());
}

TEST_F(ToolsTest, AViewLeavingTheSceneTakesItsCopiesAlong) {
    Bar* bar = install(Bar::create());
    game.stepFrames(1);
    fw::Node* pen = bar->tool("tool1", "pen");
    press(fw::Vec2(200, 150));
    move(fw::Vec2(200, 400));
    ASSERT_NE(dropView(), nullptr);
    // Keeps the bar and its children readable after removal. The checks that follow run without a
    // frame in between, so the clean-up has to happen during the removal itself.
    const fw::RefPtr<Bar> kept(bar);
    bar->removeFromParent();
    EXPECT_EQ(dropView(), nullptr) << "a copy left behind would swallow every touch";
    EXPECT_TRUE(pen->isVisible());
    EXPECT_EQ(bar->getDropingView(), nullptr);
    // The finger is still down when the bar goes. Its release and a further second of frames must
    // not reach a drag or a flight that has ended.
    release(fw::Vec2(200, 400));
    game.stepSeconds(1.0);
}

// ---- tool bar

TEST_F(ToolsTest, ATapCountsAsAClickWhileItWandersAtMostFiftyPoints) {
    Bar* bar = install(Bar::create());
    game.stepFrames(1);
    struct Case {
        fw::Vec2 to;
        bool click;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Far off screen and not a number are no clicks: such a finger left the tool, whatever the host sent.
    const Case cases[] = {{{250, 150}, true},    {{251, 150}, false},   {{150, 150}, true},
                          {{149, 150}, false},   {{200, 200}, true},    {{200, 201}, false},
                          {{250.9f, 150}, true}, {{1e30f, 150}, false}, {{-1e30f, 150}, false},
                          {{3e9f, 150}, false},  {{nan, 150}, false},   {{200, nan}, false}};
    for (const Case& c : cases) {
        bar->clicks.clear();
        const int sounds = clickSounds();
        press(fw::Vec2(200, 150));
        move(c.to);
        release(c.to);
        EXPECT_EQ(bar->clicks.size(), c.click ? 1u : 0u) << c.to.x << ", " << c.to.y;
        EXPECT_EQ(clickSounds() - sounds, c.click ? 1 : 0);
        EXPECT_EQ(bar->dropBegans, 0) << "neither wanders up by the drag threshold";
    }
}

TEST_F(ToolsTest, APressBecomesADragOnlyWhenItLeavesTheBarBySixtySmallScalePoints) {
    Bar* bar = install(Bar::create());
    game.stepFrames(1);
    press(fw::Vec2(200, 150));
    // Sideways travel does not start a drag on a horizontal bar, however long: 500 points here.
    // The next move stops half a point below the threshold, and the pen stays the click node
    // although the finger went far beyond the click limit.
    move(fw::Vec2(700, 150));
    move(fw::Vec2(200, 150 + kOffBar - 0.5f));
    EXPECT_EQ(bar->dropBegans, 0);
    EXPECT_EQ(bar->getClickNode(), bar->tool("tool1", "pen"));
    const int sounds = clickSounds();
    // Exactly 84.375 points is enough, so the limit belongs to the drag. The click node is cleared
    // at that moment, which is why the later release gives no click, and the click sound plays now
    // instead.
    move(fw::Vec2(200, 150 + kOffBar));
    EXPECT_EQ(bar->dropBegans, 1);
    EXPECT_EQ(bar->getClickNode(), nullptr);
    EXPECT_EQ(clickSounds() - sounds, 1);
    move(fw::Vec2(220, 600));
    EXPECT_EQ(bar->dropBegans, 1);
    EXPECT_EQ(bar->dropMoves, 1);
    release(fw::Vec2(220, 600));
    EXPECT_EQ(bar->dropEnds, 1);
    EXPECT_TRUE(bar->clicks.empty());
}

TEST_F(ToolsTest, DropTypesAndSideBarsDecideWhenTheDragStarts) {
    struct Case {
        TOOL_DROP_TYPE type;
        bool vertical;
        fw::Vec2 to;
        bool drags;
    };
    // The first drags after one point sideways. A vertical bar measures to the left: x = 115.625
    // starts the drag, while x = 116.625 does not, even with 250 points of upward travel. A type
    // of 0 is neither of the two, so 750 points up do nothing.
    const Case cases[] = {
        {TOOL_DROP_ON_MOVE, false, {201, 150}, true},
        {TOOL_DROP_OFF_BAR, true, {200 - kOffBar, 150}, true},
        {TOOL_DROP_OFF_BAR, true, {200 - kOffBar + 1, 400}, false},
        {static_cast<TOOL_DROP_TYPE>(0), false, {200, 900}, false},
    };
    for (const Case& c : cases) {
        Bar* bar = install(Bar::create());
        bar->setDropType(c.type);
        bar->setIsVertical(c.vertical);
        game.stepFrames(1);
        press(fw::Vec2(200, 150));
        move(c.to);
        EXPECT_EQ(bar->dropBegans, c.drags ? 1 : 0) << c.type << " " << c.vertical;
        release(c.to);
        // Outlasts the flight of half a second, so the copy has landed before the bar is taken
        // away and the next case begins with an empty effects layer.
        game.stepSeconds(0.6);
        bar->removeFromParent();
    }
}

TEST_F(ToolsTest, ARefusedDragStaysAPossibleClick) {
    Bar* bar = install(Bar::create());
    bar->acceptDrag = false;
    game.stepFrames(1);
    press(fw::Vec2(200, 150));
    move(fw::Vec2(200, 150 + kOffBar));
    EXPECT_EQ(bar->dropBegans, 1);
    // 40 points above the press, inside the click limit again. The earlier trip to 84.375 does not
    // spoil the click, since the place where the finger lifts decides.
    move(fw::Vec2(200, 190));
    release(fw::Vec2(200, 190));
    EXPECT_EQ(bar->clicks, std::vector<std::string>{"pen"});
}

TEST_F(ToolsTest, ALockedToolNeverDragsAndATapOffersTheUnlock) {
    Bar* bar = install(Bar::create());
    game.stepFrames(1);
    fw::Node* locked = bar->tool("tool1", "icon_meimao1");
    ASSERT_TRUE(ZelkLockManager::getInstance()->getNodeIsLock(locked));
    EXPECT_NE(locked->getChildByName("lock_rewardvideo"), nullptr) << "entering added the badge";
    press(fw::Vec2(400, 150));
    // 450 points up would start a drag on an unlocked tool. For a locked one onToolDropBegan is
    // not even asked.
    move(fw::Vec2(400, 600));
    release(fw::Vec2(400, 600));
    EXPECT_EQ(bar->dropBegans, 0);
    ZelkData::getInstance()->setRewardVideoSuccess(true);
    // Forgets earlier calls, so the one found below must come from this tap.
    game.clearHostCalls();
    game.tap(fw::Vec2(400, 150));
    EXPECT_TRUE(bar->clicks.empty());
    EXPECT_TRUE(game.hasHostCall("showRewardVideo"));
}

TEST_F(ToolsTest, DecorationsAndShadowsNeverTakeAPress) {
    Bar* bar = install(Bar::create());
    game.stepFrames(1);
    game.tap(fw::Vec2(215, 150));
    EXPECT_EQ(bar->clicks, std::vector<std::string>{"pen"})
        << "the decoration over the pen lets it be pressed";
    bar->clicks.clear();
    // The first tap lands on the shadow and the second on the decoration that has no tool beneath
    // it. Neither may be passed on as a click.
    game.tap(fw::Vec2(200, 80));
    game.tap(fw::Vec2(700, 40));
    EXPECT_TRUE(bar->clicks.empty());
}

TEST_F(ToolsTest, ATapOpensAClosedBoxAndClosesTheOthers) {
    Bar* bar = install(Bar::create());
    game.stepFrames(1);
    auto shown = [&](const char* name) { return bar->tool("tool1", name)->isVisible(); };
    // All the box pictures start out visible, so this first call also has to settle box b: its
    // open picture goes and its closed one stays.
    bar->onDecodeHeZiState(bar->tool("tool1", "a_guan"));
    EXPECT_TRUE(shown("a_kai"));
    EXPECT_FALSE(shown("a_guan"));
    EXPECT_FALSE(shown("b_kai"));
    EXPECT_TRUE(shown("b_guan"));
    bar->onDecodeHeZiState(bar->tool("tool1", "b_guan"));
    EXPECT_FALSE(shown("a_kai"));
    EXPECT_TRUE(shown("a_guan"));
    EXPECT_TRUE(shown("b_kai"));
    // A tap on the open picture closes that box and opens no other.
    bar->onDecodeHeZiState(bar->tool("tool1", "b_kai"));
    EXPECT_FALSE(shown("b_kai"));
    EXPECT_TRUE(shown("b_guan"));
    // Opens box a once more, so that onInitTool has something to close.
    bar->onDecodeHeZiState(bar->tool("tool1", "a_guan"));
    bar->onInitTool();
    EXPECT_FALSE(shown("a_kai"));
    EXPECT_TRUE(shown("a_guan"));
    // Names that name no box are no box pictures: they stay as they are.
    bar->tool("tool1", "_kai")->setVisible(false);
    // Null names no box to open, so the call leaves all boxes closed.
    bar->onDecodeHeZiState(nullptr);
    EXPECT_FALSE(shown("_kai"));
    EXPECT_TRUE(shown("guan"));
    bar->onDecodeHeZiState(bar->tool("tool1", "guan"));
    EXPECT_TRUE(shown("guan"));
    EXPECT_TRUE(shown("a_guan"));
}

TEST_F(ToolsTest, InitToolPutsEveryToolBackVisibleAtItsOwnHome) {
    Bar* bar = install(Bar::create());
    game.stepFrames(1);
    ASSERT_EQ(bar->getToolPositions().size(), 12u);
    // The key is the page's name followed by the tool's name, here "tool1" and "pen".
    EXPECT_EQ(bar->getToolPositions()[1].key, "tool1pen");
    fw::Node* pen = bar->tool("tool1", "pen");
    pen->setVisible(false);
    pen->setPosition(900, 900);
    // Both decorations have the key "tool1noclick". A lookup by key alone would send the second
    // one to the first one's home at (210, 150), so the two are checked separately, in the order
    // in which they were added.
    std::vector<fw::Node*> decorations;
    for (fw::Node* child : bar->getUINode()->getChildByName("tool")->getChildByName("tool1")->getChildren())
        if (child->getName() == "noclick") decorations.push_back(child);
    ASSERT_EQ(decorations.size(), 2u);
    bar->onInitTool();
    EXPECT_TRUE(pen->isVisible());
    EXPECT_EQ(pen->getPosition(), fw::Vec2(200, 150));
    EXPECT_EQ(decorations[0]->getPosition(), fw::Vec2(210, 150));
    EXPECT_EQ(decorations[1]->getPosition(), fw::Vec2(700, 40));
}

TEST_F(ToolsTest, HintsHopOrRiseTheClickNodeAndHideItsShadow) {
    Bar* bar = install(Bar::create());
    game.stepFrames(1);
    fw::Node* pen = bar->tool("tool1", "pen");
    fw::Node* shadow = bar->tool("tool1", "yingzi");
    bar->setClickNode(pen);
    bar->onToolClickJump();
    // 15 frames are 0.25 s, with the pen in mid-hop. After 31 frames it must be exactly home, with
    // its shadow back.
    game.stepFrames(15);
    EXPECT_GT(pen->getPositionY(), 150.0f);
    EXPECT_FALSE(shadow->isVisible());
    game.stepFrames(16);
    EXPECT_EQ(pen->getPosition(), fw::Vec2(200, 150));
    EXPECT_TRUE(shadow->isVisible());

    // Unlike the hop, this hint leaves the tool raised: 50 points, from 150 to 200, with the
    // shadow still hidden after 0.6 s.
    bar->onToolClickMove();
    game.stepSeconds(0.6);
    EXPECT_EQ(pen->getPosition(), fw::Vec2(200, 200));
    EXPECT_FALSE(shadow->isVisible());

    // A name that matches no tool still ends the hints under way: the raised pen drops home, its
    // shadow returns and no action is left on it.
    bar->onForeverJumpTool("nothing_has_this_name");
    EXPECT_EQ(pen->getPosition(), fw::Vec2(200, 150));
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_EQ(pen->getNumberOfRunningActions(), 0u);
    bar->onForeverJumpTool("pen");
    EXPECT_EQ(pen->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(shadow->isVisible());
    // Two seconds is far longer than the single hop above, which was over within 31 frames, so an
    // action still running must be a repeating one.
    game.stepSeconds(2.0);
    EXPECT_EQ(pen->getNumberOfRunningActions(), 1u) << "it hops for ever";
}

// ---- paged tool bar

class PagedTest : public ToolsTest {
protected:
    // The page count has to be set before onInitPage, which uses it to place the pages at the last
    // one before they slide in. The wait lets that slide finish, so tests start on page 1 with the
    // pages at x = 0.
    PagedBar* makeBar() {
        PagedBar* bar = install(PagedBar::create());
        bar->setMaxPage(3);
        bar->onInitPage(false);
        game.stepSeconds(1.1);
        return bar;
    }
    // Moves in two steps at one height, so the finger never leaves the bar upwards. The 0.25 s at
    // the end covers the 0.2 s in which the pages snap into place.
    void swipe(float fromX, float toX, float y = 100) {
        press(fw::Vec2(fromX, y));
        move(fw::Vec2((fromX + toX) / 2, y));
        move(fw::Vec2(toX, y));
        release(fw::Vec2(toX, y));
        game.stepSeconds(0.25);
    }
    // 0 on page 1, -768 on page 2 and -1536 on page 3 when the pages are at rest.
    [[nodiscard]] static float pagesX(PagedBar* bar) {
        return bar->getUINode()->getChildByName("tool")->getPositionX();
    }
};

TEST_F(PagedTest, ASwipeLongerThanASeventhOfTheWindowTurnsOnePage) {
    PagedBar* bar = makeBar();
    EXPECT_EQ(pagesX(bar), 0.0f);
    EXPECT_TRUE(bar->pages.empty());
    // About 154.29 points. The first swipe covers 153.79 and snaps back; the second covers 174.29
    // and turns the page.
    const float seventh = kWindow.width / 7.0f;
    swipe(800, 800 - seventh + 0.5f);
    EXPECT_EQ(bar->getCurrentPage(), 1) << "a seventh or less snaps back";
    EXPECT_EQ(pagesX(bar), 0.0f);
    swipe(800, 780 - seventh);
    EXPECT_EQ(bar->getCurrentPage(), 2);
    EXPECT_EQ(pagesX(bar), -768.0f);
    // 990 points are more than six sevenths of the window, yet the page number rises by one.
    swipe(1000, 10);
    EXPECT_EQ(bar->getCurrentPage(), 3) << "one page per swipe";
    swipe(1000, 10);
    EXPECT_EQ(bar->getCurrentPage(), 3) << "the last page only snaps back";
    swipe(100, 300);
    swipe(100, 300);
    swipe(100, 300);
    EXPECT_EQ(bar->getCurrentPage(), 1) << "the first page only snaps back";
    // Swipes that snap back leave no entry: seven swipes, four page changes.
    EXPECT_EQ((std::vector<int>{2, 3, 2, 1}), bar->pages);
}

TEST_F(PagedTest, ASwipeDuringTheSlideInEndsOnTheNewPage) {
    PagedBar* bar = install(PagedBar::create());
    bar->setMaxPage(3);
    bar->onInitPage(false);
    EXPECT_EQ(pagesX(bar), -1536.0f) << "the last page shows first";
    game.stepSeconds(0.3);
    swipe(1000, 600);
    EXPECT_EQ(bar->getCurrentPage(), 2);
    // Gives the slide that was cut short time to run out. If it were still active it would pull
    // the pages on to x = 0 instead of leaving them at page 2.
    game.stepSeconds(1.0);
    EXPECT_EQ(pagesX(bar), -768.0f);
}

TEST_F(PagedTest, APressedToolDragsThePageSidewaysUntilItLeavesTheBar) {
    PagedBar* bar = makeBar();
    press(fw::Vec2(200, 150));
    // 80 points to the left move the pages by the same 80, so they follow the finger one to one
    // while the pen is still only pressed.
    move(fw::Vec2(120, 150));
    EXPECT_EQ(pagesX(bar), -80.0f);
    // Leaving the bar hands the touch over to the drag. The pages must let go and return, and the
    // later release must not be taken for a swipe.
    move(fw::Vec2(120, 150 + kOffBar));
    EXPECT_EQ(bar->dropBegans, 1);
    game.stepSeconds(0.2);
    EXPECT_EQ(pagesX(bar), 0.0f) << "snapped back within 0.2 s";
    release(fw::Vec2(120, 700));
    EXPECT_EQ(bar->getCurrentPage(), 1);
    EXPECT_TRUE(bar->pages.empty());
}

TEST_F(PagedTest, InitPageCallsTheHookOncePerChange) {
    PagedBar* bar = makeBar();
    bar->setCurrentPage(2);
    bar->onInitPage(true);
    // The page is the same as the last one by now, so this second call must stay silent.
    bar->onInitPage(true);
    EXPECT_EQ(bar->pages, std::vector<int>{2});
    EXPECT_EQ(bar->getLastPage(), 2);
}

TEST_F(PagedTest, TheDotsSitCentredAtTheBottomAndMarkTheCurrentPage) {
    PagedBar* bar = makeBar();
    fw::TextureCache& cache = fw::Director::getInstance().getTextureCache();
    for (int maxPage : {1, 3}) {
        bar->setMaxPage(maxPage);
        bar->onInitPage(true);
        // Fetched anew in each round. The bar had three dots before the first round asks for one,
        // so the count also shows that old dots are cleared away.
        const std::vector<fw::Node*> dots = bar->getPageDots()->getChildren();
        ASSERT_EQ(dots.size(), std::size_t(maxPage));
        auto* first = static_cast<fw::Sprite*>(dots[0]);
        EXPECT_EQ(first->getTexture(), cache.addImage("common/page_c.png"));
        const float w = first->getContentSize().width;
        const float spacing = 1.5f * w * kSmall;
        // The row is centred by its full width of maxPage spacings. With a dot 20 points wide the
        // spacing is 42.1875, so three dots start at (1080 - 126.5625) / 2 = 476.71875.
        EXPECT_FLOAT_EQ(first->getPositionX(), (kWindow.width - spacing * float(maxPage)) / 2.0f);
        EXPECT_FLOAT_EQ(first->getPositionY(), 0.75f * first->getContentSize().height * kSmall);
        for (std::size_t i = 1; i < dots.size(); ++i) {
            EXPECT_EQ(static_cast<fw::Sprite*>(dots[i])->getTexture(), cache.addImage("common/page_n.png"));
            EXPECT_FLOAT_EQ(dots[i]->getPositionX() - dots[i - 1]->getPositionX(), spacing);
        }
    }
}

} // namespace
