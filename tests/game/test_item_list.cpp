// The item list on a small list built in code: one cell per icon, taps, scrolling, the sideways drag-out and
// its 60-point threshold, locked icons going to the reward video, the slide in and out, a new icon set, and
// the album above the list being served first.
#include "support/GameHarness.h"

#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkMainLayer.h"
#include "fw/base/RefPtr.h"
#include "fw/math/Color.h"
#include "fw/scene/Sprite.h"
#include "locks/ZelkLockManager.h"
#include "rewards/CollectionManager.h"
#include "scenes/CollectionView.h"
#include "wardrobe/ZelkListView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Every test icon shares this one picture. makeIcons sets the content size itself afterwards, so
// cell sizes in the tests come from the numbers passed in and not from the picture.
const char* const kIconPicture = "lock_ad.png";
// The visible area of the list ("quyu") in window points; its bottom-left corner sits at kRegionOrigin.
const fw::Size kRegion(140, 600);
// In the 768 x 1024 window the region spans x 600 to 740 and y 200 to 800, which leaves plenty of
// room to drag an icon out to the left.
const fw::Vec2 kRegionOrigin(600, 200);
// Also the distance of the slide: a list that has slid out rests this far to the right of its
// shown position.
constexpr float kBgWidth = 168.0f;

// Counts taps in place of an item's action, so a test can tell a tap that reached the icon from
// one that was refused or turned into a drag.
class RecordingIcon : public ZelkListIconView {
public:
    static RecordingIcon* create() { return fw::makeAutoreleased<RecordingIcon>(); }
    void onClick() override { ++clicks; }
    int clicks = 0;
};

// Supplies the two nodes the list needs without a layout file, and logs the drag-out callbacks in
// the order they arrive.
class TestList : public ZelkListView {
public:
    static TestList* create() { return fw::makeAutoreleased<TestList>(); }

    void onRun() override {
        fw::Node* ui = fw::Node::create();
        // "quyu" and "bg" both stay at the ui node's own origin, so placing that node puts the
        // region's bottom-left corner at kRegionOrigin.
        ui->setPosition(kRegionOrigin);
        fw::Node* region = fw::Node::create();
        region->setName("quyu");
        region->setContentSize(kRegion);
        ui->addChild(region);
        fw::Node* bg = fw::Node::create();
        bg->setName("bg");
        bg->setContentSize(fw::Size(kBgWidth, 700));
        ui->addChild(bg);
        setUINode(ui);
        addChild(ui);
    }

    // The three overrides replace the drag-out handling with a log. Tests compare the whole log,
    // so a repeated or missing callback fails as surely as a wrong order.
    void onDropListBegan(fw::Touch*) override { events.push_back("began"); }
    void onDropListMoved(fw::Touch*) override { events.push_back("moved"); }
    void onDropListEnded(fw::Touch*) override { events.push_back("ended"); }

    std::vector<std::string> events;
};

// `count` icons numbered 1 … count (the first one `firstNumber`), each `height` points high.
ZelkListView::Icons makeIcons(int count, float height = 100.0f, int firstNumber = 1,
                              const std::string& iconName = "icon_test") {
    ZelkListView::Icons icons;
    for (int i = 0; i < count; ++i) {
        RecordingIcon* icon = RecordingIcon::create();
        icon->setIconName(iconName);
        // Only the first icon takes firstNumber; the rest keep their position. makeIcons(2, 100,
        // 5) therefore numbers its icons 5 and 2.
        icon->setIconNum(i == 0 ? firstNumber : i + 1);
        icon->addFile(kIconPicture);
        icon->setContentSize(fw::Size(100, height));
        icons.emplace_back(icon);
    }
    return icons;
}

// The cast is unchecked, so it holds only for icons that came from makeIcons.
RecordingIcon* recording(const fw::RefPtr<ZelkListIconView>& icon) {
    return static_cast<RecordingIcon*>(icon.get());
}

class ItemList : public ::testing::Test {
protected:
    void SetUp() override {
        // Gives the boot scenes time to finish before the list joins the main layer.
        game.stepSeconds(3.0);
        // No card can be won unless a test says so, so that no award pop-up comes over the list.
        for (COLLECT_TYPE& card : CollectionManager::getInstance()->getCollectList())
            card.found = true;
        list = TestList::create();
        ZelkMainLayer::getInstance()->addChild(list, 10);
    }

    // Replaces the list's icons and waits for the slide in to end, so that positions read
    // afterwards are at rest. The vector is moved away; reach the icons through list->getIcons()
    // from then on.
    void fill(ZelkListView::Icons icons, LIST_DIRECTION direction = LIST_VERTICAL) {
        list->addIconView(std::move(icons), direction);
        list->onListVisible(true);
        list->onRunEndSlideStart();
        game.stepSeconds(0.6);
    }

    // Reads the icon's present place, which moves with scrolling and sliding. Drag tests therefore
    // store it once before the press and add their offsets to that.
    fw::Vec2 centreOf(std::size_t index) const {
        return GameHarness::getWorldCenter(*list->getIcons()[index]);
    }

    // press, move and release each run one frame, so the game handles every step of a gesture
    // separately instead of all at once.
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

    GameHarness game{fw::Size(768, 1024)};
    // Not owned here: the main layer holds the list as its child.
    TestList* list = nullptr;
};

// The heights 80 and 140 become 100 and 140: the shorter icon is raised to the minimum, the taller
// keeps its own. Across the list the icon's 90 gives way to the region's 140.
TEST_F(ItemList, CellsAreAtLeastOneHundredPointsAlongTheListAndTheRegionAcross) {
    ZelkListView::Icons icons = makeIcons(2);
    icons[0]->setContentSize(fw::Size(90, 80));
    icons[1]->setContentSize(fw::Size(90, 140));
    fill(std::move(icons));
    EXPECT_EQ(list->getIconSize(0), fw::Size(kRegion.width, 100));
    EXPECT_EQ(list->getIconSize(1), fw::Size(kRegion.width, 140));
    EXPECT_EQ(list->getIconSize(2), fw::Size()) << "an index beyond the icons has no size";
    ASSERT_NE(list->getTableView(), nullptr);
    EXPECT_EQ(list->getTableView()->getNumberOfCells(), 2u);

    // The first cell is at the top of the region, each icon centred in its cell.
    const fw::Vec2 first = centreOf(0);
    EXPECT_NEAR(first.x, kRegionOrigin.x + kRegion.width / 2, 0.5f);
    EXPECT_NEAR(first.y, kRegionOrigin.y + kRegion.height - 50, 0.5f);
    // The region's top is at 800. The first cell takes 100 and half of the second is 70, so the
    // second centre lies at 630.
    EXPECT_NEAR(centreOf(1).y, kRegionOrigin.y + kRegion.height - 100 - 70, 0.5f);

    list->addIconView(makeIcons(1, 100), LIST_HORIZONTAL);
    EXPECT_EQ(list->getIconSize(0), fw::Size(100, kRegion.height));
}

// SetUp marked all cards as found, so reopening the first leaves the draw a single card to award,
// and its flag shows whether the tap reached the collection.
TEST_F(ItemList, ATapRunsTheIconsActionCountsForTheCollectionAndShadesOnlyThatIcon) {
    fill(makeIcons(4));
    // One card that is drawn at every count: the tap's collection draw awards it.
    CollectionManager::getInstance()->getCollectList()[0] = COLLECT_TYPE{1, 1, false};
    game.tap(centreOf(1));
    EXPECT_EQ(recording(list->getIcons()[1])->clicks, 1);
    EXPECT_EQ(recording(list->getIcons()[0])->clicks, 0);
    EXPECT_TRUE(CollectionManager::getInstance()->getCollectList()[0].found);
    for (std::size_t i = 0; i < list->getIcons().size(); ++i) {
        const fw::Color3B tint = list->getIcons()[i]->getChildByName("icon")->getColor();
        EXPECT_EQ(tint, i == 1 ? fw::Color3B(166, 166, 166) : fw::Color3B::white()) << "icon " << i;
    }
}

TEST_F(ItemList, AVerticalDragScrollsTheListAndTapsNothing) {
    // Ten cells are 1000 points high in a region of 600, which leaves 400 points to scroll.
    fill(makeIcons(10));
    const fw::Vec2 start = centreOf(3);
    const float offsetBefore = list->getTableView()->getContentOffset().y;
    press(start);
    for (int step = 1; step <= 8; ++step)
        move(start + fw::Vec2(0, 20.0f * step));
    release(start + fw::Vec2(0, 160));
    // The finger travels 160 points, but only more than 100 is asked for, so the list need not
    // follow it point for point.
    EXPECT_GT(list->getTableView()->getContentOffset().y, offsetBefore + 100.0f);
    for (const auto& icon : list->getIcons())
        EXPECT_EQ(recording(icon)->clicks, 0);
    EXPECT_TRUE(list->events.empty());
}

struct DragCase {
    const char* what;
    LIST_DIRECTION direction;
    fw::Vec2 move;
    // Passed to setIsDroped, the switch that allows dragging out; drags is the outcome expected.
    bool droped;
    bool drags;
};

TEST_F(ItemList, TheDragOutGestureNeedsMoreThanSixtyPointsInTheListsDirection) {
    // A vertical list gives up an icon to either side, a horizontal one only upwards. The pairs of
    // 61 and 59 points sit closely around the threshold.
    const DragCase cases[] = {
        {"vertical, 61 to the left", LIST_VERTICAL, {-61, 0}, true, true},
        {"vertical, 61 to the right", LIST_VERTICAL, {61, 0}, true, true},
        {"vertical, 59 to the left", LIST_VERTICAL, {-59, 0}, true, false},
        {"vertical, 61 to the left with the switch off", LIST_VERTICAL, {-61, 0}, false, false},
        {"horizontal, 61 upwards", LIST_HORIZONTAL, {0, 61}, true, true},
        {"horizontal, 61 downwards", LIST_HORIZONTAL, {0, -61}, true, false},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        list->setIsDroped(c.droped);
        fill(makeIcons(3), c.direction);
        list->events.clear();
        const fw::Vec2 start = centreOf(0);
        press(start);
        // Half of 61 is 30.5, still under the threshold. The second move crosses it and logs
        // "began", the third logs "moved" and the release "ended", hence exactly one of each.
        move(start + c.move * 0.5f);
        move(start + c.move);
        move(start + c.move + fw::Vec2(0, 3));
        release(start + c.move);
        if (c.drags) {
            EXPECT_EQ(list->events, (std::vector<std::string>{"began", "moved", "ended"}));
        } else {
            EXPECT_TRUE(list->events.empty());
        }
        EXPECT_FALSE(list->getIsDragging());
        // A drag is never a tap.
        if (c.drags) {
            EXPECT_EQ(recording(list->getIcons()[0])->clicks, 0);
        }
    }
}

TEST_F(ItemList, AScrollThatTurnsSidewaysBecomesADragAndStaysOne) {
    list->setIsDroped(true);
    fill(makeIcons(10));
    const fw::Vec2 start = centreOf(2);
    press(start);
    // The first 40 points run along the list and scroll it. The next move is 61 to the side, which
    // hands the same touch over to the drag.
    move(start + fw::Vec2(0, 40));
    move(start + fw::Vec2(-61, 40));
    EXPECT_EQ(list->events, (std::vector<std::string>{"began"}));
    const float offset = list->getTableView()->getContentOffset().y;
    // Another 160 points along the list, which would scroll it if the drag had not taken the
    // touch.
    move(start + fw::Vec2(-61, 200));
    EXPECT_EQ(list->getTableView()->getContentOffset().y, offset) << "the list no longer scrolls";
    release(start + fw::Vec2(-61, 200));
    EXPECT_EQ(list->events, (std::vector<std::string>{"began", "moved", "ended"}));
}

TEST_F(ItemList, LockedIconsBelowTheCellsAndNegativeNumbersNeverDrag) {
    list->setIsDroped(true);
    ZelkListView::Icons icons = makeIcons(2, 100, 5, "icon_toufa");
    icons[1]->setIconNum(-1);
    ASSERT_TRUE(icons[0]->getIsLock());
    fill(std::move(icons));
    // Two cells of 100 fill y 600 to 800, so y 240 is inside the region but under the last cell.
    const fw::Vec2 below(kRegionOrigin.x + 70, kRegionOrigin.y + 40);
    for (const fw::Vec2& start : {centreOf(0), centreOf(1), below}) {
        press(start);
        // 80 points is well past the threshold, so only the starting place can be what prevents
        // the drag.
        move(start + fw::Vec2(-80, 0));
        release(start + fw::Vec2(-80, 0));
    }
    EXPECT_TRUE(list->events.empty());
    // The clear icon (number 0) drags like any other.
    list->getIcons()[1]->setIconNum(0);
    press(centreOf(1));
    move(centreOf(1) + fw::Vec2(-80, 0));
    release(centreOf(1));
    EXPECT_EQ(list->events.front(), "began");
}

TEST_F(ItemList, ATapOnALockedIconPlaysTheRewardVideoInsteadOfTheItem) {
    fill(makeIcons(2, 100, 5, "icon_toufa"));
    ZelkListIconView* locked = list->getIcons()[0].get();
    ASSERT_TRUE(locked->getIsLock());
    CollectionManager::getInstance()->getCollectList()[0] = COLLECT_TYPE{1, 1, false};

    game.tap(centreOf(0));
    EXPECT_FALSE(game.hasHostCall("showRewardVideo")) << "no video is ready";

    // From here a video is ready, so the same tap that did nothing before now asks the host to
    // show it.
    game.deliverRewardVideoSuccess();
    game.tap(centreOf(0));
    EXPECT_EQ(game.countHostCalls("showRewardVideo"), 1);
    EXPECT_EQ(recording(list->getIcons()[0])->clicks, 0);
    EXPECT_FALSE(CollectionManager::getInstance()->getCollectList()[0].found) << "a locked tap is no pick";
    EXPECT_EQ(locked->getChildByName("icon")->getColor(), fw::Color3B::white());

    // Watching to the end is what unlocks the icon; the tap after it then runs the item's action
    // as usual.
    game.deliverRewardVideoCloseComplete();
    game.stepSeconds(0.3);
    EXPECT_FALSE(locked->getIsLock());
    game.tap(centreOf(0));
    EXPECT_EQ(recording(list->getIcons()[0])->clicks, 1);
}

TEST_F(ItemList, TheAlbumOverTheListGetsTheTouchFirst) {
    list->setIsDroped(true);
    fill(makeIcons(6));
    CollectionView* album = CollectionView::create();
    ASSERT_NE(album, nullptr);
    ZelkEffectLayer::getInstance()->addChild(album);
    game.stepFrames(1);

    const float offset = list->getTableView()->getContentOffset().y;
    game.tap(centreOf(1));
    const fw::Vec2 start = centreOf(2);
    press(start);
    move(start + fw::Vec2(0, 150));
    // The path goes along the list and then out to the side, so it would tempt both the scroll and
    // the drag-out if the list received it.
    move(start + fw::Vec2(-100, 150));
    release(start + fw::Vec2(-100, 150));
    for (const auto& icon : list->getIcons())
        EXPECT_EQ(recording(icon)->clicks, 0);
    EXPECT_EQ(list->getTableView()->getContentOffset().y, offset);
    EXPECT_TRUE(list->events.empty());

    album->removeFromParent();
    game.stepFrames(1);
    // The same tap works once the album is gone, which shows that the album was what held it back.
    game.tap(centreOf(1));
    EXPECT_EQ(recording(list->getIcons()[1])->clicks, 1);
}

TEST_F(ItemList, SlidingOutThenInWithinTheSlideKeepsTheListShown) {
    fill(makeIcons(3));
    fw::Node* ui = list->getUINode();
    const fw::Vec2 shown = list->getShownPosition();
    list->onListVisible(false);
    game.stepSeconds(0.7);
    EXPECT_FALSE(list->isVisible());
    EXPECT_NEAR(ui->getPosition().x, shown.x + kBgWidth, 0.01f);
    // Built from the constants because centreOf would follow the icon to its slid-out place; this
    // is where the first icon shows when the list is in.
    game.tap(fw::Vec2(kRegionOrigin.x + 70, kRegionOrigin.y + kRegion.height - 50));
    EXPECT_EQ(recording(list->getIcons()[0])->clicks, 0) << "a hidden list takes no tap";

    list->onListVisible(true);
    game.stepSeconds(0.6);
    list->onListVisible(false);
    // Turns back in the middle of the slide out. The full second afterwards gives a leftover hide
    // from that slide time to act, which would leave the list invisible.
    game.stepSeconds(0.3);
    list->onListVisible(true);
    game.stepSeconds(1.0);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(ui->getPosition(), shown);
}

TEST_F(ItemList, ANewIconSetReleasesTheOldOneAndStartsAtItsFirstCells) {
    fill(makeIcons(10));
    fw::RefPtr<ZelkListIconView> old = list->getIcons()[0];
    fw::TableView* oldTable = list->getTableView();
    // Holding the old table keeps its address in use, so the comparison with the new table and the
    // check of its parent both stay meaningful.
    fw::RefPtr<fw::TableView> keepTable(oldTable);
    game.stepFrames(1);
    // The count includes the test's own reference, so only a fall below it shows that the list let
    // go.
    const unsigned heldByList = old->getReferenceCount();

    fill(makeIcons(8));
    EXPECT_NE(list->getTableView(), oldTable);
    EXPECT_EQ(oldTable->getParent(), nullptr);
    EXPECT_LT(old->getReferenceCount(), heldByList) << "the list let the old icon go";
    // Eight cells are 800 points high in a region of 600, so the new table could start scrolled
    // away from its first cell; it must not.
    EXPECT_EQ(list->getTableView()->getContentOffset(), list->getTableView()->minContainerOffset());
    EXPECT_NEAR(centreOf(0).y, kRegionOrigin.y + kRegion.height - 50, 0.5f);
}

} // namespace
