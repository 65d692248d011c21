// Item locks and list icons: the locked items of every list, the badges, and the reward-video unlock through
// the host.
#include "support/GameHarness.h"

#include "frame/ZelkBaseView.h"
#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkUiLayer.h"
#include "fw/base/RefPtr.h"
#include "fw/director/Director.h"
#include "fw/events/EventDispatcher.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/events/Touch.h"
#include "fw/image/Image.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/storage/SettingsStore.h"
#include "locks/LockView.h"
#include "locks/VideoLoadingView.h"
#include "locks/ZelkLockManager.h"
#include "wardrobe/ZelkListIconView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both lock paths are checked through this child name, the one on list icons and the one on plain
// nodes tagged with an item number.
const char* const kBadge = "lock_rewardvideo";
// Any picture of the pack will do for an icon.
const char* const kIconPicture = "lock_ad.png";

// Looks at direct children alone. getChildByName hands back a single match, so a doubled badge or
// a second "icon" child would go unnoticed without this count.
int countChildrenNamed(const fw::Node* node, const std::string& name) {
    int count = 0;
    for (const fw::Node* child : node->getChildren())
        if (child->getName() == name) ++count;
    return count;
}

// The table may hold the same name and number more than once: "icon_toufa" 5 and 6 each start with
// two rows, so a plain found-or-not answer would not show that both are gone.
int countRows(const std::string& name, int num) {
    int count = 0;
    for (const LOCK_TYPE& row : ZelkLockManager::getInstance()->getLockTable())
        if (row.name == name && row.num == num) ++count;
    return count;
}

// Name and number together decide the lock, so both are set before the icon goes back to the test.
// Callers either add the icon to a parent or hold it in a RefPtr, which keeps it alive while they
// check it.
ZelkListIconView* makeIcon(const std::string& name, int num, const std::string& picture = kIconPicture) {
    ZelkListIconView* icon = ZelkListIconView::create();
    icon->setIconName(name);
    icon->setIconNum(num);
    icon->addFile(picture);
    return icon;
}

// Gives null while no pop-up is open, and the tests use that as their sign that it has closed.
fw::Node* loadingView() {
    return ZelkUiLayer::getInstance()->getChildByName("video_loading");
}

// A stand-in for an item list: taps on a locked icon go to the lock manager, the others are counted.
class IconShelf : public ZelkBaseView {
public:
    // The shelf comes back autoreleased, so it has to be added to a parent to outlive the current
    // release cycle.
    static IconShelf* create() { return fw::makeAutoreleased<IconShelf>(); }

    // Counts first and looks for an icon afterwards, so the counter rises for a tap beside the
    // icons too. The search stops at the first icon under the touch, and the lock manager hears of
    // it only if it is still locked at that moment.
    bool onTouchBegan(fw::Touch* touch, fw::Event*) override {
        ++touches;
        for (fw::Node* child : getChildren()) {
            auto* icon = dynamic_cast<ZelkListIconView*>(child);
            // The cast skips children that are no list icons, such as the plain sprite one test
            // adds to the shelf.
            if (!icon || !getIsClickNode(icon, touch->getLocation())) continue;
            if (icon->getIsLock()) ZelkLockManager::getInstance()->onClickIconLock(icon);
            return true;
        }
        return true;
    }

    // Tests compare this before and after a tap: an unchanged count means that something above the
    // shelf took the touch.
    int touches = 0;
};

// Builds nine icons for each list, checks which are locked, then opens them one video at a time.
// The table starts with 56 rows: 27 names with two numbers each give 54, and the shared hair name
// brings its two rows a second time.
TEST(ItemLocks, EachListsLockedPairStaysLockedUntilAVideoIsWatched) {
    GameHarness game;
    ASSERT_TRUE(game.isBooted());
    // The icon name of every wardrobe list with the first of its two locked items; hair is one name for the
    // make-up and the dress-up lists.
    const std::vector<std::pair<std::string, int>> lists = {
        {"icon_yanjing", 6},    {"icon_meimao1", 3},     {"icon_meimao2", 3},       {"icon_meimao3", 3},
        {"icon_meimao4", 3},    {"icon_yanying", 6},     {"icon_yanxian", 6},       {"icon_jiemao1", 3},
        {"icon_jiemao2", 3},    {"icon_jiemao3", 3},     {"icon_jiemao4", 3},       {"icon_toufa", 5},
        {"icon_xiezi", 5},      {"icon_toushi", 5},      {"icon_erhuan", 5},        {"icon_lianyiqun", 6},
        {"icon_xianglian", 5},  {"icon_shouchi", 5},     {"icon_wazi", 3},          {"icon_mantoufa", 3},
        {"icon_manshangyi", 3}, {"icon_manshouchi", 3},  {"icon_mantoushi", 3},     {"icon_manxiayi", 3},
        {"icon_manxiezi", 3},   {"icon_manjinxiayi", 3}, {"icon_manchangxiezi", 3},
    };
    // Nine reaches past the highest locked number, 7, so unlocked neighbours are checked on both
    // sides of each pair.
    constexpr int kItemsPerList = 9;
    fw::Node* shelf = fw::Node::create();
    game.scene()->addChild(shelf);
    // Plain pointers are enough here because the shelf keeps its icons as children for the whole
    // test.
    std::vector<ZelkListIconView*> locked;
    for (const auto& [name, first] : lists) {
        for (int num = 1; num <= kItemsPerList; ++num) {
            ZelkListIconView* icon = makeIcon(name, num);
            shelf->addChild(icon);
            // For "icon_toufa" the first number is 5, so 5 and 6 must be locked while 4 and 7 must
            // not.
            const bool expected = num == first || num == first + 1;
            EXPECT_EQ(icon->getIsLock(), expected) << name << " " << num;
            EXPECT_EQ(icon->getChildByName(kBadge) != nullptr, expected) << name << " " << num;
            if (icon->getIsLock()) locked.push_back(icon);
        }
    }

    // A tap without a ready video, or a video closed early, opens nothing.
    ZelkLockManager* locks = ZelkLockManager::getInstance();
    // The lines below call front(), which is undefined on an empty vector, so the test has to stop
    // here if nothing was locked.
    ASSERT_FALSE(locked.empty());
    // No video has been reported ready yet, so this click must not reach the host. The next one
    // follows a ready report and does show a video, which is then closed early.
    locks->onClickIconLock(locked.front());
    game.deliverRewardVideoSuccess();
    locks->onClickIconLock(locked.front());
    game.deliverRewardVideoClose();
    // Half a second is longer than the 0.2 s an unlock takes, so a wrongly started one would have
    // finished by the check.
    game.stepSeconds(0.5);
    EXPECT_TRUE(locked.front()->getIsLock());

    for (ZelkListIconView* icon : locked) {
        // Showing a video uses up the ready state, so each icon needs a new report before its
        // click.
        game.deliverRewardVideoSuccess();
        locks->onClickIconLock(icon);
        game.deliverRewardVideoCloseComplete();
        // The unlock follows the completed close after 0.2 s; checking sooner would still find the
        // lock.
        game.stepSeconds(0.2);
        EXPECT_FALSE(icon->getIsLock()) << icon->getIconName() << " " << icon->getIconNum();
    }
    // Every list is open for the rest of the run, for icons made later too.
    for (const auto& [name, first] : lists) {
        for (int num : {first, first + 1}) {
            // These icons are never put into the scene, so their state comes from the lock table
            // and not from the unlock step that ran on the earlier ones.
            fw::RefPtr<ZelkListIconView> again(makeIcon(name, num));
            EXPECT_FALSE(again->getIsLock()) << name << " " << num;
        }
    }
    // One video for each of the 54 locked icons and one for the early close make 55. The click
    // without a ready video adds none.
    EXPECT_EQ(game.countHostCalls("showRewardVideo"), static_cast<int>(locked.size()) + 1);
}

// The cell is 1.28 times the picture: 100 by 80 becomes 128 by 102.4, and the picture's centre
// lies at half of that, 64 and 51.2.
TEST(ListIcon, IsSizedWithAMarginAroundItsPictureAndCentresIt) {
    GameHarness game;
    fw::RefPtr<fw::Image> image(fw::Image::create());
    ASSERT_TRUE(image->initWithSize(100, 80));
    // The picture is written to the data directory at run time so that its size is known exactly
    // and does not depend on the pack.
    const std::string path = game.getDataDirectory() + "/icon_100x80.png";
    ASSERT_TRUE(image->saveToPNG(path));

    fw::RefPtr<ZelkListIconView> icon(makeIcon("icon_kouhong", 2, path));
    EXPECT_EQ(icon->getFileName(), path);
    EXPECT_FLOAT_EQ(icon->getContentSize().width, 128.0f);
    EXPECT_FLOAT_EQ(icon->getContentSize().height, 102.4f);
    EXPECT_FLOAT_EQ(icon->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(icon->getAnchorPoint().y, 0.5f);
    fw::Node* picture = icon->getChildByName("icon");
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->getPositionX(), 64.0f);
    EXPECT_FLOAT_EQ(picture->getPositionY(), 51.2f);
    // This name and number have no row in the lock table, so the icon stays open.
    EXPECT_FALSE(icon->getIsLock());

    // A second picture goes into the existing "icon" child; the cell keeps its size.
    icon->addFile(kIconPicture);
    EXPECT_EQ(icon->getFileName(), kIconPicture);
    EXPECT_EQ(countChildrenNamed(icon.get(), "icon"), 1);
    // The "icon" child holds the picture as a child of its own, and the new picture must not pile
    // up on the old one.
    EXPECT_EQ(picture->getChildren().size(), 1u);
    EXPECT_FLOAT_EQ(icon->getContentSize().width, 128.0f);
}

// The match is exact in both parts. A capital letter, a trailing space, a number beside the pair
// or an unlisted name must each leave the icon open.
TEST(ListIcon, IsLockedWithABadgeExactlyWhenItsNameAndNumberAreInTheTable) {
    GameHarness game;
    struct Case {
        const char* name;
        int num;
        bool locked;
    };
    const Case cases[] = {
        {"icon_yanjing", 6, true},       {"icon_yanjing", 7, true},  {"icon_yanjing", 8, false},
        {"icon_yanjing", 5, false},      {"icon_Yanjing", 6, false}, {"icon_yanjing ", 6, false},
        {"icon_manchangxiezi", 4, true}, {"icon_meimao4", 3, true},  {"icon_meimao5", 3, false},
        {"icon_toufa", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.num));
        fw::RefPtr<ZelkListIconView> icon(makeIcon(c.name, c.num));
        EXPECT_EQ(icon->getIsLock(), c.locked);
        fw::Node* badge = icon->getChildByName(kBadge);
        // Presence of the badge must agree with the lock state in both directions. Stopping on a
        // mismatch keeps the checks below to cases where a badge is expected.
        ASSERT_EQ(badge != nullptr, c.locked);
        if (!badge) continue;
        EXPECT_EQ(countChildrenNamed(icon.get(), kBadge), 1);
        // The badge is centred across the cell and sits at 0.4 of its height, so a cell 100 high
        // would have it at 40. Plain nodes use another height.
        EXPECT_FLOAT_EQ(badge->getPositionX(), icon->getContentSize().width * 0.5f);
        EXPECT_FLOAT_EQ(badge->getPositionY(), icon->getContentSize().height * 0.4f);
        fw::Node* lock = badge->getChildByName("lock");
        ASSERT_NE(lock, nullptr);
        EXPECT_NE(dynamic_cast<fw::Sprite*>(lock)->getTexture(), nullptr);
        EXPECT_EQ(lock->getPosition(), fw::Vec2(0.0f, 0.0f));
        // The badge node draws nothing itself; the picture belongs to its "lock" child, placed at
        // the badge's own origin.
        EXPECT_EQ(dynamic_cast<LockView*>(badge)->getTexture(), nullptr);
    }
}

// Choosing 2 and then 0 makes the second round prove that icon 2 returns to white, which a single
// choice could not show.
TEST(ListIcon, ClickEffectLeavesOnlyTheChosenIconGrey) {
    GameHarness game;
    std::vector<fw::RefPtr<ZelkListIconView>> icons;
    for (int n = 0; n < 4; ++n)
        icons.emplace_back(makeIcon("icon_saihong", n));
    for (int chosen : {2, 0}) {
        // Each icon is told whether it is the chosen one, because the effect changes just the icon
        // it is called on.
        for (int n = 0; n < 4; ++n)
            icons[n]->onClickEffect(n == chosen);
        int grey = 0;
        for (int n = 0; n < 4; ++n) {
            // The tint goes on the "icon" child, so the colour of the cell itself would tell
            // nothing.
            const fw::Color3B colour = icons[n]->getChildByName("icon")->getColor();
            if (colour == fw::Color3B(166, 166, 166)) {
                ++grey;
                EXPECT_EQ(n, chosen);
            } else {
                EXPECT_EQ(colour, fw::Color3B::white());
            }
        }
        EXPECT_EQ(grey, 1);
    }
}

// For a plain node the name and the tag take the place of icon name and number. The hair node
// matches two rows and gets two badges, while a list icon with the same pair carries one.
TEST(NodeLock, OneBadgePerMatchingRowAndRemovalTakesEveryRowOfTheNode) {
    GameHarness game;
    ZelkLockManager* locks = ZelkLockManager::getInstance();
    fw::RefPtr<fw::Node> hair(fw::Node::create());
    hair->setName("icon_toufa");
    hair->setTag(5);
    hair->setContentSize(fw::Size(200, 100));
    fw::RefPtr<fw::Node> socks(fw::Node::create());
    socks->setName("icon_wazi");
    socks->setTag(2);

    EXPECT_TRUE(locks->getNodeIsLock(hair.get()));
    EXPECT_FALSE(locks->getNodeIsLock(socks.get()));
    // A null node is a valid question and counts as not locked.
    EXPECT_FALSE(locks->getNodeIsLock(nullptr));
    locks->addNodeLock(hair.get());
    locks->addNodeLock(socks.get());
    // The two hair rows give two badges.
    EXPECT_EQ(countChildrenNamed(hair.get(), kBadge), 2);
    EXPECT_EQ(countChildrenNamed(socks.get(), kBadge), 0);
    fw::Node* badge = hair->getChildByName(kBadge);
    // With a size of 200 by 100 the badge stands at half the width, 100, and a fifth of the
    // height, 20.
    EXPECT_FLOAT_EQ(badge->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(badge->getPositionY(), 20.0f);

    // Socks 2 lies below the locked pair 3 and 4, so removing it must leave the table at its full
    // 56 rows.
    locks->removeNodeLock(socks.get());
    EXPECT_EQ(locks->getLockTable().size(), 56u);
    locks->removeNodeLock(hair.get());
    EXPECT_EQ(countChildrenNamed(hair.get(), kBadge), 0);
    EXPECT_EQ(countRows("icon_toufa", 5), 0);
    // Only rows with the node's own number may go. Both rows of hair 5 disappear, both of hair 6
    // stay, and 56 becomes 54.
    EXPECT_EQ(countRows("icon_toufa", 6), 2);
    EXPECT_EQ(locks->getLockTable().size(), 54u);
    EXPECT_FALSE(locks->getNodeIsLock(hair.get()));
}

// Puts a locked and an open icon on a shelf in the running scene, so that taps travel through the
// real touch dispatch. The harness is a member, so each test boots its own game and begins with a
// full lock table.
class RewardVideoUnlock : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.isBooted());
        // Past the logo and the first scene change.
        game.stepSeconds(3.0);
        shelf = IconShelf::create();
        game.scene()->addChild(shelf, 1000);
        hair = makeIcon("icon_toufa", 5);
        hair->setPosition(300, 500);
        shelf->addChild(hair);
        // Eyes 8 is the first number above the locked pair 6 and 7, which gives the shelf an open
        // icon beside the locked one.
        eyes = makeIcon("icon_yanjing", 8);
        eyes->setPosition(500, 500);
        shelf->addChild(eyes);
        game.stepFrames(1);
        ASSERT_TRUE(hair->getIsLock());
        ASSERT_FALSE(eyes->getIsLock());
    }

    // Taps at the icon's place on the screen instead of calling the lock manager, so an open
    // pop-up gets its chance to take the touch. The hair pointer must still be set.
    void tapHair() { game.tap(GameHarness::getWorldCenter(*hair)); }

    // The layer may already hold other particles, so the test compares the count before and after
    // the unlock.
    int countParticlesInEffectLayer() const {
        int count = 0;
        for (fw::Node* child : ZelkEffectLayer::getInstance()->getChildren())
            if (dynamic_cast<fw::ParticleSystem*>(child)) ++count;
        return count;
    }

    GameHarness game;
    // The scene owns the shelf and the shelf owns its icons; these are plain pointers. A test that
    // removes an icon without holding it must not use its pointer afterwards.
    IconShelf* shelf = nullptr;
    ZelkListIconView* hair = nullptr;
    ZelkListIconView* eyes = nullptr;
};

// The touch count proves that both taps arrived, so the missing pop-up and host call come from the
// refused lock click and not from a lost touch.
TEST_F(RewardVideoUnlock, TapsWithoutAReadyVideoDoNothing) {
    tapHair();
    tapHair();
    EXPECT_EQ(shelf->touches, 2);
    EXPECT_EQ(loadingView(), nullptr);
    EXPECT_FALSE(game.hasHostCall("showRewardVideo"));
    EXPECT_EQ(ZelkData::getInstance()->getOpenLock(), nullptr);
    EXPECT_TRUE(hair->getIsLock());
}

TEST_F(RewardVideoUnlock, ACompletedVideoUnlocksTheIconWhileTheLoadingPopupSwallowsTaps) {
    // A value other than the default 0 read at the end shows whether the coin count was really
    // written to the settings.
    ZelkData::getInstance()->setCoinNum(37);
    game.deliverRewardVideoSuccess();
    tapHair();
    ASSERT_EQ(game.countHostCalls("showRewardVideo"), 1);
    // Asking for the video clears the ready flag, so a second one needs a new report from the
    // host.
    EXPECT_FALSE(ZelkData::getInstance()->getRewardVideoSuccess());
    fw::Node* loading = loadingView();
    ASSERT_NE(loading, nullptr);
    EXPECT_NE(dynamic_cast<VideoLoadingView*>(loading), nullptr);
    EXPECT_EQ(ZelkData::getInstance()->getOpenLock(), hair);

    // Nothing beneath the pop-up hears a tap, however long the video takes.
    const int touchesBefore = shelf->touches;
    game.stepSeconds(3.0);
    tapHair();
    game.tap(GameHarness::getWorldCenter(*eyes));
    game.tap(fw::Vec2(10, 10));
    EXPECT_EQ(shelf->touches, touchesBefore);
    EXPECT_EQ(game.countHostCalls("showRewardVideo"), 1);
    EXPECT_EQ(loadingView(), loading);

    const int particlesBefore = countParticlesInEffectLayer();
    game.deliverRewardVideoCloseComplete();
    EXPECT_EQ(loadingView(), nullptr);
    // This fixes the delay to a single frame: the lock must hold after eleven and be gone after
    // the twelfth. At 60 frames a second that is about 0.183 s and 0.2 s.
    game.stepFrames(11);
    EXPECT_TRUE(hair->getIsLock()) << "the unlock waits 0.2 s";
    game.stepFrames(1);
    EXPECT_FALSE(hair->getIsLock());
    EXPECT_EQ(countChildrenNamed(hair, kBadge), 0);
    // Both hair rows go: the dress-up list's hair 5 is open too.
    EXPECT_EQ(countRows("icon_toufa", 5), 0);
    EXPECT_EQ(ZelkLockManager::getInstance()->getLockTable().size(), 54u);
    fw::RefPtr<ZelkListIconView> dressUpHair(makeIcon("icon_toufa", 5));
    EXPECT_FALSE(dressUpHair->getIsLock());
    EXPECT_EQ(ZelkData::getInstance()->getOpenLock(), nullptr);
    // The unlock adds exactly one particle effect, counted against the value taken before the
    // video closed.
    EXPECT_EQ(countParticlesInEffectLayer(), particlesBefore + 1);
    const std::vector<std::string> effects = game.getPlayedEffects();
    // back() on an empty vector is undefined, so the test stops here if no sound was played.
    ASSERT_FALSE(effects.empty());
    EXPECT_NE(effects.back().find("lingling.mp3"), std::string::npos);
    EXPECT_EQ(game.settings().getIntegerForKey("coin", 0), 37);

    // The list hears taps again and the open icon is no longer sent to the lock manager.
    tapHair();
    EXPECT_EQ(shelf->touches, touchesBefore + 1);
    EXPECT_EQ(game.countHostCalls("showRewardVideo"), 1);
}

// An early close differs from a completed one in what stays: the pop-up goes, but the badge, the
// table rows and the remembered target are all kept.
TEST_F(RewardVideoUnlock, AnEarlyCloseRemovesThePopupAndKeepsTheLock) {
    game.deliverRewardVideoSuccess();
    tapHair();
    ASSERT_NE(loadingView(), nullptr);
    game.deliverRewardVideoClose();
    EXPECT_EQ(loadingView(), nullptr);
    game.stepSeconds(1.0);
    EXPECT_TRUE(hair->getIsLock());
    EXPECT_EQ(countChildrenNamed(hair, kBadge), 1);
    EXPECT_EQ(ZelkLockManager::getInstance()->getLockTable().size(), 56u);
    // The target is still remembered after the early close, yet it opens nothing until a later
    // video is watched to the end.
    EXPECT_EQ(ZelkData::getInstance()->getOpenLock(), hair);

    // Taps reach the list again; without a new ready video they do nothing.
    const int touchesBefore = shelf->touches;
    tapHair();
    EXPECT_EQ(shelf->touches, touchesBefore + 1);
    EXPECT_EQ(loadingView(), nullptr);
    EXPECT_EQ(game.countHostCalls("showRewardVideo"), 1);

    // The next ready video and a completed watch still open it.
    game.deliverRewardVideoSuccess();
    tapHair();
    game.deliverRewardVideoCloseComplete();
    game.stepSeconds(0.2);
    EXPECT_FALSE(hair->getIsLock());
}

// The remembered target is forgotten as the icon leaves the scene, so the completed close that
// follows finds nothing to open and the table keeps its 56 rows.
TEST_F(RewardVideoUnlock, ATargetThatLeavesTheSceneBeforeTheCloseIsForgottenAndNothingOpens) {
    game.deliverRewardVideoSuccess();
    tapHair();
    ASSERT_EQ(ZelkData::getInstance()->getOpenLock(), hair);
    shelf->removeChild(hair);
    // Nothing in the test holds the icon once the shelf has let it go, so the pointer is cleared.
    hair = nullptr;
    EXPECT_EQ(ZelkData::getInstance()->getOpenLock(), nullptr);
    game.deliverRewardVideoCloseComplete();
    EXPECT_EQ(loadingView(), nullptr);
    game.stepSeconds(1.0);
    EXPECT_EQ(ZelkLockManager::getInstance()->getLockTable().size(), 56u);
}

// The icon leaves five frames after the close, while the unlock is still waiting. Removing it
// without cleanup keeps that step paused on the icon, and it runs on when the icon returns.
TEST_F(RewardVideoUnlock, ATargetThatLeavesDuringTheDelayIsNotUnlockedWhenItComesBack) {
    game.deliverRewardVideoSuccess();
    tapHair();
    game.deliverRewardVideoCloseComplete();
    game.stepFrames(5);
    // Kept alive and put back later: its paused unlock step must find no open lock.
    fw::RefPtr<ZelkListIconView> kept(hair);
    shelf->removeChild(hair, fw::Cleanup::No);
    EXPECT_EQ(ZelkData::getInstance()->getOpenLock(), nullptr);
    shelf->addChild(hair);
    game.stepSeconds(1.0);
    EXPECT_TRUE(hair->getIsLock());
    EXPECT_EQ(countChildrenNamed(hair, kBadge), 1);
    EXPECT_EQ(ZelkLockManager::getInstance()->getLockTable().size(), 56u);
}

// The unlock also has to work for a node that is no list icon. Tag 6 with the hair name matches
// two rows, so one video removes two badges and both rows.
TEST_F(RewardVideoUnlock, ANodeTargetLosesOneBadgePerMatchingRow) {
    fw::Sprite* tool = fw::Sprite::create(kIconPicture);
    tool->setName("icon_toufa");
    tool->setTag(6);
    tool->setPosition(100, 100);
    shelf->addChild(tool);
    ZelkLockManager::getInstance()->addNodeLock(tool);
    ASSERT_EQ(countChildrenNamed(tool, kBadge), 2);
    game.deliverRewardVideoSuccess();
    ZelkLockManager::getInstance()->onClickNodeLock(tool);
    ASSERT_NE(loadingView(), nullptr);
    game.deliverRewardVideoCloseComplete();
    game.stepSeconds(0.2);
    EXPECT_EQ(countChildrenNamed(tool, kBadge), 0);
    EXPECT_FALSE(ZelkLockManager::getInstance()->getNodeIsLock(tool));
    EXPECT_EQ(countRows("icon_toufa", 6), 0);
    // The hair-5 icon is another row and stays locked.
    EXPECT_TRUE(hair->getIsLock());
}

// Unlocks last for one run only: 54 rows before the restart are 56 again after it. A new icon is
// made for the check because the fixture's icon belongs to the scene before the restart.
TEST_F(RewardVideoUnlock, ARestartLocksEveryRowAgain) {
    game.deliverRewardVideoSuccess();
    tapHair();
    game.deliverRewardVideoCloseComplete();
    game.stepSeconds(0.2);
    ASSERT_EQ(ZelkLockManager::getInstance()->getLockTable().size(), 54u);
    game.restart();
    ASSERT_TRUE(game.isBooted());
    EXPECT_EQ(ZelkLockManager::getInstance()->getLockTable().size(), 56u);
    fw::RefPtr<ZelkListIconView> again(makeIcon("icon_toufa", 5));
    EXPECT_TRUE(again->getIsLock());
}

} // namespace
