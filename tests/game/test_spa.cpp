// The spa step on the whole game: the scene as it starts, the hot stones and their clock, the patting hand,
// the cream, painting the back, and the step's end: trophy 2 kept at once, the celebration a second later.
#include "support/CareStepTest.h"

#include "care/SpaToolView.h"
#include "care/SpaView.h"
#include "frame/CURRENTSCENE.h"
#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkSoundManager.h"
#include "fw/scene/Sprite.h"
#include "fw/storage/SettingsStore.h"
#include "fw/ui/MenuItemImage.h"
#include "painting/ZelkDrawManager.h"
#include "rewards/StepEndView.h"
#include "rewards/TrophyManager.h"
#include "rewards/TrophyOpenView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using At = CareSteps::At;

// The two celebration tests use up the whole list, and the drop of its last entry finishes the
// step. Those loops pass false to release for back(), so a tool appended here changes which drop
// they time.
const std::vector<std::string> kAllTools = {"songzhi",    "pentou1", "maojin1", "fangxiang", "pentou2",
                                            "maojin2",    "jingyou", "shou1",   "shou2",     "maojin3",
                                            "hufushuang", "shitou",  "huaban"};

// Adds helpers for the stones, whose spots are taken from the scene's own children, so no count or
// position is written down here.
class SpaTest : public CareStepTest<SpaView, SCENE_SPA, 2> {
protected:
    // Borrowed pointers in child order. The clock test keeps one such list and treats its back()
    // as the final stone.
    std::vector<fw::Node*> stones() const { return node("shitou")->getChildren(); }

    // Places the stones tool on each spot in `spots` (one drag each).
    void placeStones(const std::vector<fw::Node*>& spots) {
        // A failed ASSERT leaves just this helper, not the test that called it; the test then goes
        // on to its own checks.
        for (fw::Node* spot : spots) {
            ASSERT_NE(steps.pickUp(*bar, "shitou"), nullptr);
            steps.move(steps.touchFor(*spot, At::Touch));
            steps.release();
        }
    }
};

TEST_F(SpaTest, TheSceneStartsWithEverySpotFreeAndTheClockHidden) {
    EXPECT_EQ(static_cast<fw::Sprite*>(node("shenti"))->getTexture(), texture("2/1/shenti_2.png"));
    EXPECT_FALSE(node("biao")->isVisible());
    // A free spot has opacity 1, not 0, and an occupied one has 255. The clock test looks for the
    // same 1 once a stone has gone.
    for (const char* box : {"shi", "shitou", "anmo"})
        for (fw::Node* child : node(box)->getChildren())
            EXPECT_EQ(child->getOpacity(), 1) << box;
    for (const char* box : {"shitou_tishi", "anmo_tishi"})
        for (fw::Node* child : node(box)->getChildren())
            EXPECT_FALSE(child->isVisible()) << box;
    EXPECT_FALSE(ZelkButtonLayer::getInstance()->getNextBtn()->isVisible());
    EXPECT_EQ(bar->getMaxPage(), 4);
    EXPECT_TRUE(game.hasHostCall("showInterstitial"));
}

TEST_F(SpaTest, TheClockRunsWhenTheLastStoneIsPlacedAndOnlyThen) {
    const std::vector<fw::Node*> spots = stones();
    // With a single stone the range that leaves out the last would be empty, and the check that
    // the clock waits would prove nothing.
    ASSERT_GE(spots.size(), 2u);
    ASSERT_NE(steps.pickUp(*bar, "shitou"), nullptr);
    for (fw::Node* hint : node("shitou_tishi")->getChildren())
        EXPECT_TRUE(hint->isVisible()) << "every free spot is hinted";
    steps.release();

    placeStones(std::vector<fw::Node*>(spots.begin(), spots.end() - 1));
    EXPECT_FALSE(node("biao")->isVisible());
    for (fw::Node* spot : std::vector<fw::Node*>(spots.begin(), spots.end() - 1))
        EXPECT_EQ(spot->getOpacity(), 255);
    placeStones({spots.back()});
    EXPECT_TRUE(node("biao")->isVisible());
    EXPECT_EQ(static_cast<fw::Sprite*>(spots.back())->getTexture(), texture("2/2/shitou5.png"));

    // No stone comes off while the clock shows.
    game.tap(GameHarness::getWorldCenter(*spots.front()));
    EXPECT_EQ(spots.front()->getOpacity(), 255);
    // The first run of the clock has to end within these 1.5 seconds, and getClickHead() has to be
    // set by then.
    game.stepSeconds(1.5);
    EXPECT_FALSE(node("biao")->isVisible());
    EXPECT_NE(ZelkEffectLayer::getInstance()->getClickHead(), nullptr);

    // A stone tapped off is fading (254); a drop that places nothing does not start the clock.
    game.touchDown(GameHarness::getWorldCenter(*spots.front()));
    // One frame takes the fade from 255 to 254, the nearest a leaving stone gets to looking
    // placed. An opacity close to full must not count as a stone in place.
    game.stepFrames(1);
    EXPECT_EQ(spots.front()->getOpacity(), 254);
    ASSERT_NE(steps.pickUp(*bar, "shitou"), nullptr);
    steps.move(fw::Vec2(30, 1800));
    // Ends the touch directly instead of through steps.release and lets one frame pass. The
    // further 0.6 seconds are for the fade, which must finish at 1, the value of a free spot.
    game.touchUp(GameHarness::getWorldCenter(*spots.front()));
    game.stepFrames(1);
    game.stepSeconds(0.6);
    EXPECT_FALSE(node("biao")->isVisible());
    EXPECT_EQ(spots.front()->getOpacity(), 1);
    // The same empty drop once more, now with the fade finished: the removed stone must be missing
    // from the count in both states.
    ASSERT_NE(steps.pickUp(*bar, "shitou"), nullptr);
    steps.move(fw::Vec2(30, 1800));
    steps.release();
    EXPECT_FALSE(node("biao")->isVisible()) << "the stone off is not placed";

    placeStones({spots.front()});
    EXPECT_TRUE(node("biao")->isVisible()) << "placing the last again runs the clock again";
    // Longer than the 1.5 seconds given to the first run, so the loop list is read after the clock
    // is done.
    game.stepSeconds(2.1);
    EXPECT_TRUE(ZelkSoundManager::getInstance()->getLoopEffects().empty()) << "the clock's ticking stopped";
}

TEST_F(SpaTest, PattingHidesTheHandUntilThePatEndsAndPatsASpotOnce) {
    fw::Node* spot = node("anmo")->getChildren().front();
    fw::Sprite* copy = steps.pickUp(*bar, "shou2");
    ASSERT_NE(copy, nullptr);
    // A pat adds a child to the box while it runs, so the child count tells whether one was
    // started: one more during the pat, the old count again after it.
    const std::size_t before = node("anmo")->getChildrenCount();
    steps.move(steps.touchFor(*spot, At::TopRight));
    EXPECT_EQ(spot->getOpacity(), 255);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(node("anmo")->getChildrenCount(), before + 1);
    steps.rub(*spot, At::TopRight, 10);
    EXPECT_EQ(node("anmo")->getChildrenCount(), before + 1) << "a spot already patted is not patted again";
    game.stepSeconds(2.0);
    EXPECT_TRUE(copy->isVisible()) << "the copy carried when the pat ends shows again";
    EXPECT_EQ(node("anmo")->getChildrenCount(), before);
    steps.release();

    // A pat that ends after its drag did leaves the next tool's copy as that tool wants it.
    fw::Node* second = node("anmo")->getChildren()[1];
    ASSERT_NE(steps.pickUp(*bar, "shou2"), nullptr);
    steps.move(steps.touchFor(*second, At::TopRight));
    steps.release();
    ASSERT_NE(steps.pickUp(*bar, "shou1"), nullptr);
    steps.move(steps.touchFor(*node("tumo"), At::Touch));
    // The argument false keeps the dropped copy around for getDropingView() on the next line. The
    // copy of shou1 is hidden over tumo, and the earlier pat must not make it visible.
    steps.release(false);
    fw::Sprite* hidden = bar->getDropingView();
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->isVisible());
    game.stepSeconds(0.6);
}

TEST_F(SpaTest, OilsPaintTheBackAndTheCreamSoaksIn) {
    fw::Sprite* back = static_cast<fw::Sprite*>(node("tumo"));
    // Kept for comparison, since painting gives the sprite another texture.
    fw::Texture* clean = back->getTexture();
    ASSERT_NE(steps.pickUp(*bar, "songzhi"), nullptr);
    steps.rub(*back, At::TopLeft, 6, 30.0f);
    game.stepFrames(4);
    EXPECT_NE(back->getTexture(), clean);
    steps.release();
    // Ending the drag must also let go of the sprite being drawn on, before the cream starts on
    // the same back.
    EXPECT_EQ(ZelkDrawManager::getInstance()->getDrawSprite(), nullptr);

    ASSERT_NE(steps.pickUp(*bar, "hufushuang"), nullptr);
    steps.rub(*back, At::TopLeft, 6, 30.0f);
    // The soaking in is timed from here: after 1.0 second the back is partly faded, and at 2.1
    // seconds it is opaque again and wears tu.png in place of the painted texture.
    steps.release(false);
    game.stepSeconds(1.0);
    EXPECT_LT(back->getOpacity(), 255);
    game.stepSeconds(1.1);
    EXPECT_EQ(back->getOpacity(), 255);
    EXPECT_EQ(back->getTexture(), texture("2/2/tu.png"));
}

TEST_F(SpaTest, TrophyTwoIsKeptAtOnceAndTheCelebrationFollowsASecondLater) {
    for (const std::string& tool : kAllTools) {
        ASSERT_NE(steps.pickUp(*bar, tool), nullptr) << tool;
        steps.move(fw::Vec2(540, 1000));
        // The last tool's release gets false, so that the check for no celebration yet and the one
        // after 1.0 second both measure from this drop.
        steps.release(tool != kAllTools.back());
    }
    EXPECT_TRUE(bar->getIsStepDone());
    // Read from the settings store and not from TrophyManager: the trophy must be stored before
    // StepEndView exists, without the test asking for a write.
    EXPECT_EQ(game.settings().getIntegerForKey("trophy", -1), 2);
    EXPECT_EQ(childOf<StepEndView>(bar), nullptr);
    game.stepSeconds(1.0);
    EXPECT_NE(childOf<StepEndView>(bar), nullptr);
    EXPECT_TRUE(ZelkButtonLayer::getInstance()->getNextBtn()->isVisible());
}

TEST_F(SpaTest, LeavingBeforeTheCelebrationKeepsTheTrophy) {
    for (const std::string& tool : kAllTools) {
        ASSERT_NE(steps.pickUp(*bar, tool), nullptr) << tool;
        // The test moves the tool over nothing first: picking it up and letting it go is enough to
        // count it as used.
        steps.release(tool != kAllTools.back());
    }
    // Goes for the map straight after the last drop, so the 0.3 seconds that follow end well
    // before the celebration is due.
    ZelkButtonLayer::getInstance()->onMap(nullptr);
    game.stepSeconds(0.3);
    EXPECT_EQ(game.settings().getIntegerForKey("trophy", -1), 2);
    EXPECT_NE(childOf<TrophyOpenView>(ZelkEffectLayer::getInstance()), nullptr)
        << "the map waits for the award";
    game.stepSeconds(1.5);
}

TEST_F(SpaTest, TrophyTwoIsNotAwardedWhenMoreAreOpen) {
    // An open count of 3 is above this step's 2, so finishing the step must neither announce a new
    // trophy nor lower the count.
    TrophyManager::getInstance()->setOpenTrophy(3);
    for (const std::string& tool : kAllTools) {
        ASSERT_NE(steps.pickUp(*bar, tool), nullptr) << tool;
        steps.release();
    }
    EXPECT_TRUE(bar->getIsStepDone());
    EXPECT_FALSE(TrophyManager::getInstance()->getIsNewTrophy());
    EXPECT_EQ(TrophyManager::getInstance()->getOpenTrophy(), 3);
}

} // namespace
