#include "FrameTestContent.h"

#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/Scene.h"
#include "fw/testing/Harness.h"
#include "fw/ui/Menu.h"
#include "fw/ui/MenuItemImage.h"
#include "rewards/TrophyManager.h"
#include "scenes/LoadingView.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using fw::testing::Harness;

namespace {

// A tall phone with a 44-point notch band: small scale 1080 / 768, big scale 1920 / 1024.
constexpr float kW = 1080.0f;
constexpr float kH = 1920.0f;
constexpr float kInset = 44.0f;
// 1.40625, which turns the 80-point picture into 112.5 points on this screen.
constexpr float kS = 1080.0f / 768.0f;
constexpr float kBig = 1920.0f / 1024.0f;
// The settings picture is 80 × 90, "next" 100 × 60; the margin is 10.
constexpr float kStepX = (80.0f + 10.0f) * kS;
// The bar's grid comes to 126.5625 points across and 140.625 points down; button positions below
// are counted in these steps.
constexpr float kStepY = (90.0f + 10.0f) * kS;
// 1920 − 44 − 160 × 1.875 = 1576: the notch inset is taken off unscaled, the 160 by the big scale.
constexpr float kTop = kH - kInset - 160.0f * kBig;

// The bar, the effect layer and the screen manager come from getInstance(), and the fixture keeps
// plain pointers to them without releasing them itself.
class ButtonTest : public ::testing::Test {
protected:
    // The content is written before the bar is fetched, because the expected positions are worked
    // out from these picture sizes. A failed ASSERT here makes the test body be skipped, so the
    // tests may use the pointers unchecked.
    void SetUp() override {
        for (const char* name : {"mainbtn_collect.png", "mainbtn_set_on.png", "mainbtn_set_off.png",
                                 "mainbtn_home.png", "mainbtn_music_on.png", "mainbtn_music_off.png",
                                 "mainbtn_save.png", "mainbtn_common.png", "mainbtn_map.png"})
            content.writePicture(name, 80, 90);
        content.writePicture("mainbtn_next.png", 100, 60);
        for (const char* name : {"sound/click_btn.mp3", "sound/lingling.mp3"})
            content.writeSound(name);
        content.writeParticle("particle/xiaoxing.plist");
        bar = ZelkButtonLayer::getInstance();
        ASSERT_NE(bar, nullptr);
        h.scene()->addChild(bar);
        effects = ZelkEffectLayer::getInstance();
        ASSERT_NE(effects, nullptr);
        h.scene()->addChild(effects);
        screens = ZelkScreenManager::getInstance();
    }

    // Aims at the middle of the button's window rectangle instead of calling its handler, so a
    // view lying over the button can take the tap. On a null button the ASSERT leaves only this
    // helper; the calling test goes on, already marked as failed.
    void tapButton(fw::MenuItemImage* button) {
        ASSERT_NE(button, nullptr);
        const fw::Rect rect = button->getWindowRect();
        h.tap(fw::Vec2(rect.getMidX(), rect.getMidY()));
    }

    // Positions are those within the button's parent, so for the column they count from the main
    // menu's origin.
    void expectAt(fw::MenuItemImage* button, float x, float y, const char* what) {
        ASSERT_NE(button, nullptr) << what;
        EXPECT_NEAR(button->getPositionX(), x, 0.01f) << what;
        EXPECT_NEAR(button->getPositionY(), y, 0.01f) << what;
    }

    // The folded state: the column's buttons lie hidden on the menu's origin, the collection
    // stands one step right at (126.56, 0), and the map two steps down at (0, −281.25). It holds
    // only once the folding move has run out, hence the 0.3 seconds stepped before each call.
    void expectCollapsed() {
        EXPECT_TRUE(bar->getSetOnBtn()->isVisible());
        EXPECT_FALSE(bar->getSetOffBtn()->isVisible());
        for (fw::MenuItemImage* button : {bar->getHomeBtn(), bar->getMusicOnBtn(), bar->getMusicOffBtn(),
                                          bar->getSaveBtn(), bar->getCommonBtn()}) {
            EXPECT_FALSE(button->isVisible());
            expectAt(button, 0, 0, "folded button");
        }
        expectAt(bar->getCollectBtn(), kStepX, 0, "collection");
        expectAt(bar->getMapBtn(), 0, -2 * kStepY, "map");
    }

    // Looks at direct children of the effect layer only; other children, such as a loading view,
    // are not counted.
    [[nodiscard]] std::size_t particleCount() const {
        std::size_t count = 0;
        for (fw::Node* child : effects->getChildren())
            if (dynamic_cast<fw::ParticleSystem*>(child)) ++count;
        return count;
    }

    // Compares the whole string, so callers pass the bare file name, "click_btn.mp3", without the
    // folder it was written to.
    [[nodiscard]] std::size_t countPlayed(const std::string& name) const {
        std::size_t count = 0;
        for (const std::string& played : content.playedEffects())
            if (played == name) ++count;
        return count;
    }

    // The second rectangle is the usable area, 1080 × 1876 from the bottom left, which leaves the
    // 44-point band at the top out.
    Harness h{fw::Size(kW, kH), fw::Rect(0, 0, kW, kH - kInset)};
    FrameTestContent content;
    ZelkButtonLayer* bar = nullptr;
    ZelkEffectLayer* effects = nullptr;
    ZelkScreenManager* screens = nullptr;
};

TEST_F(ButtonTest, BuiltCollapsedBelowTheNotchWithAPulsingNext) {
    ASSERT_NE(bar->getMainMenu(), nullptr);
    ASSERT_NE(bar->getNextMenu(), nullptr);
    EXPECT_EQ(ZelkButtonLayer::getInstance(), bar);
    // "Next" hangs in a menu of its own, so the main menu's nine children are the nine 80 × 90
    // pictures written in SetUp.
    EXPECT_NE(bar->getNextBtn()->getParent(), bar->getMainMenu());
    EXPECT_EQ(bar->getMainMenu()->getChildrenCount(), 9u);
    // Half the settings picture plus the margin: 50 × 1.40625 = 70.3125 from the left edge.
    EXPECT_NEAR(bar->getMainMenu()->getPositionX(), (40.0f + 10.0f) * kS, 0.01f);
    EXPECT_NEAR(bar->getMainMenu()->getPositionY(), kTop, 0.01f);
    // Counted from the right edge with half of its own width of 100: 1080 − 60 × 1.40625 =
    // 995.625.
    expectAt(bar->getNextBtn(), kW - (50.0f + 10.0f) * kS, kTop, "next");
    for (fw::MenuItemImage* button : {bar->getSetOnBtn(), bar->getCollectBtn(), bar->getMapBtn()})
        EXPECT_FLOAT_EQ(button->getScale(), kS);
    const std::pair<const char*, fw::MenuItemImage*> named[] = {
        {"next", bar->getNextBtn()}, {"save", bar->getSaveBtn()},    {"home", bar->getHomeBtn()},
        {"map", bar->getMapBtn()},   {"set_on", bar->getSetOnBtn()}, {"music_off", bar->getMusicOffBtn()}};
    for (const auto& [name, button] : named)
        EXPECT_EQ(h.findNode(std::string(":ZelkButtonLayer/") + name), button) << name;

    h.stepSeconds(0.3);
    expectCollapsed();
    EXPECT_TRUE(content.playedEffects().empty()) << "the first collapse is silent";

    // Time now stands at 1.5 seconds, the small end of the pulse (1.125); at 3.0 it is at the
    // large end (1.6875). The last step adds one whole 3-second cycle, so a pulse that scaled from
    // its current size would have drifted by then.
    h.stepSeconds(1.2);
    EXPECT_NEAR(bar->getNextBtn()->getScale(), 0.8f * kS, 1e-4f);
    h.stepSeconds(1.5);
    EXPECT_NEAR(bar->getNextBtn()->getScale(), 1.2f * kS, 1e-4f);
    h.stepSeconds(3.0);
    EXPECT_NEAR(bar->getNextBtn()->getScale(), 1.2f * kS, 1e-4f) << "the pulse targets stay fixed";
}

TEST_F(ButtonTest, SettingsExpandsAndCollapsesTheColumn) {
    h.stepSeconds(0.3);
    tapButton(bar->getSetOnBtn());
    EXPECT_EQ(countPlayed("click_btn.mp3"), 1u);
    // Shown at the start of the move.
    EXPECT_TRUE(bar->getHomeBtn()->isVisible());
    EXPECT_TRUE(bar->getSaveBtn()->isVisible());
    h.stepSeconds(0.3);
    // The two settings buttons swap once the move is over, and the one that was tapped must be
    // back at its normal scale.
    EXPECT_FALSE(bar->getSetOnBtn()->isVisible());
    EXPECT_TRUE(bar->getSetOffBtn()->isVisible());
    EXPECT_FLOAT_EQ(bar->getSetOnBtn()->getScale(), kS);
    // Home unfolds sideways into the collection's place, which pushes the collection on to the
    // second step.
    expectAt(bar->getHomeBtn(), kStepX, 0, "home");
    expectAt(bar->getCollectBtn(), 2 * kStepX, 0, "collection");
    expectAt(bar->getMusicOnBtn(), 0, -kStepY, "sound on");
    // Both sound buttons share one slot; which of them shows depends on the sound state, on at
    // this point.
    expectAt(bar->getMusicOffBtn(), 0, -kStepY, "sound off");
    expectAt(bar->getSaveBtn(), 0, -2 * kStepY, "save");
    expectAt(bar->getCommonBtn(), 0, -3 * kStepY, "more");
    // The map moves from two steps down to five, 703.125 points, clear of the "more" button at
    // three.
    expectAt(bar->getMapBtn(), 0, -5 * kStepY, "map");
    EXPECT_TRUE(bar->getMusicOnBtn()->isVisible());
    EXPECT_FALSE(bar->getMusicOffBtn()->isVisible());
    EXPECT_TRUE(bar->getCommonBtn()->isVisible());

    tapButton(bar->getSetOffBtn());
    EXPECT_EQ(countPlayed("click_btn.mp3"), 2u);
    h.stepSeconds(0.3);
    expectCollapsed();
}

TEST_F(ButtonTest, SceneBuildArrangesTheBar) {
    struct Case {
        CURRENTSCENE scene;
        bool bar;
        bool next;
        bool map;
    };
    // The columns are the expected flags of the bar, "next" and the map, each read from the node
    // itself: on the logo and home scenes the bar is hidden while its buttons still report
    // visible.
    const Case cases[] = {
        {SCENE_LOGO, false, true, true},         {SCENE_HOME, false, true, true},
        {SCENE_SELECT_GIRL, true, false, true},  {SCENE_MAP, true, false, false},
        {SCENE_MASK, true, true, true},          {SCENE_SPA, true, true, true},
        {SCENE_MAKE_UP, true, true, true},       {SCENE_DRESS_UP, true, true, true},
        {SCENE_PRINCE_SELECT, true, true, true}, {SCENE_PRINCE, true, true, true},
        {SCENE_TROPHY, true, true, true},        {SCENE_SHOW, true, false, true},
    };
    for (const Case& c : cases) {
        screens->setCurrentScene(c.scene);
        bar->changeScene();
        EXPECT_EQ(bar->isVisible(), c.bar) << "scene " << c.scene;
        EXPECT_EQ(bar->getNextBtn()->isVisible(), c.next) << "scene " << c.scene;
        EXPECT_EQ(bar->getMapBtn()->isVisible(), c.map) << "scene " << c.scene;
    }
    // Every build collapses the column without a sound.
    tapButton(bar->getSetOnBtn());
    // The table ends on the show scene, where the bar is visible, so the settings tap lands; that
    // tap is the one click counted at the end.
    h.stepSeconds(0.3);
    bar->changeScene();
    h.stepSeconds(0.3);
    expectCollapsed();
    EXPECT_EQ(countPlayed("click_btn.mp3"), 1u);
}

TEST_F(ButtonTest, ShowingNextSparklesAndChimesOnlyWhenItWasHidden) {
    screens->setCurrentScene(SCENE_MASK);
    bar->changeScene();
    // The mask scene already shows "next", so asking for it again must bring neither chime nor
    // sparkle.
    bar->onNextVisible(true);
    EXPECT_EQ(countPlayed("lingling.mp3"), 0u);
    EXPECT_EQ(particleCount(), 0u);

    bar->onNextVisible(false);
    EXPECT_FALSE(bar->getNextBtn()->isVisible());
    EXPECT_EQ(countPlayed("lingling.mp3"), 0u);

    bar->onNextVisible(true);
    bar->onNextVisible(true);
    EXPECT_TRUE(bar->getNextBtn()->isVisible());
    EXPECT_EQ(countPlayed("lingling.mp3"), 1u);
    ASSERT_EQ(particleCount(), 1u);
    // The count of one was just asserted, so the loop is sure to find the sparkle.
    fw::Node* sparkle = nullptr;
    for (fw::Node* child : effects->getChildren())
        if (dynamic_cast<fw::ParticleSystem*>(child)) sparkle = child;
    // The button's position is local to its menu, so the parent converts it to world space before
    // the comparison.
    const fw::Vec2 at = bar->getNextBtn()->getParent()->convertToWorldSpace(bar->getNextBtn()->getPosition());
    EXPECT_EQ(sparkle->getPosition(), at);
}

TEST_F(ButtonTest, NextGoesToThePrinceFromItsSelectionElseToTheMap) {
    struct Case {
        CURRENTSCENE from;
        CURRENTSCENE to;
    };
    // The prince step's trophy is taken as won, so that its award does not hold the next change back.
    TrophyManager::getInstance()->setOpenTrophy(TrophyManager::kTrophyCount);
    for (const Case& c : {Case{SCENE_PRINCE_SELECT, SCENE_PRINCE}, Case{SCENE_MASK, SCENE_MAP},
                          Case{SCENE_PRINCE, SCENE_MAP}, Case{SCENE_DRESS_UP, SCENE_MAP}}) {
        screens->setCurrentScene(c.from);
        bar->changeScene();
        h.stepSeconds(0.3);
        // Dropping the records of the scene build leaves only those the tap causes, which makes
        // the last one meaningful.
        content.audio().clear();
        tapButton(bar->getNextBtn());
        EXPECT_EQ(screens->getCurrentScene(), c.to) << "from " << c.from;
        // The click comes after the change, which stops every effect.
        const std::vector<fw::AudioCallRecord>& calls = content.audio().getCalls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().call, fw::AudioCall::PlayEffect);
        EXPECT_EQ(calls.back().file, "click_btn.mp3");
        // Gives the loading screen time to go, as it would take the next round's tap.
        h.stepSeconds(1.5);
    }
}

TEST_F(ButtonTest, HomeAndMapJumpAndCollapseTheColumn) {
    screens->setCurrentScene(SCENE_SPA);
    bar->changeScene();
    h.stepSeconds(0.3);
    tapButton(bar->getSetOnBtn());
    h.stepSeconds(0.3);
    tapButton(bar->getHomeBtn());
    EXPECT_EQ(screens->getCurrentScene(), SCENE_HOME);
    h.stepSeconds(0.3);
    EXPECT_FALSE(bar->getHomeBtn()->isVisible());
    EXPECT_TRUE(bar->getSetOnBtn()->isVisible());
    // The loading screen of the change takes taps until it goes.
    h.stepSeconds(1.5);

    screens->setCurrentScene(SCENE_SPA);
    bar->changeScene();
    h.stepSeconds(0.3);
    tapButton(bar->getMapBtn());
    EXPECT_EQ(screens->getCurrentScene(), SCENE_MAP);
}

TEST_F(ButtonTest, TheLoadingScreenTakesTheTapsOfTheButtonsItHides) {
    screens->setCurrentScene(SCENE_SPA);
    bar->changeScene();
    h.stepSeconds(0.3);
    LoadingView* loading = LoadingView::create();
    ASSERT_NE(loading, nullptr);
    effects->addChild(loading);
    h.stepFrames(1);
    tapButton(bar->getMapBtn());
    EXPECT_EQ(screens->getCurrentScene(), SCENE_SPA);

    // The same tap works once the view is gone, which shows that the view stopped the first one
    // and not a misplaced tap.
    loading->removeFromParent();
    h.stepFrames(1);
    tapButton(bar->getMapBtn());
    EXPECT_EQ(screens->getCurrentScene(), SCENE_MAP);
}

TEST_F(ButtonTest, MusicButtonsSwitchTheSoundAndShowItsState) {
    screens->setCurrentScene(SCENE_MASK);
    bar->changeScene();
    h.stepSeconds(0.3);
    tapButton(bar->getSetOnBtn());
    h.stepSeconds(0.3);
    content.audio().clear();

    tapButton(bar->getMusicOnBtn());
    EXPECT_FALSE(ZelkSoundManager::getInstance()->getSoundOn());
    EXPECT_FALSE(bar->getMusicOnBtn()->isVisible());
    EXPECT_TRUE(bar->getMusicOffBtn()->isVisible());
    {
        const std::vector<fw::AudioCallRecord>& calls = content.audio().getCalls();
        ASSERT_FALSE(calls.empty());
        // Clicks are asked for before the switch in both directions: turning off is still heard,
        // while turning on happens with the sound yet off and stays silent.
        EXPECT_EQ(calls.front().call, fw::AudioCall::PlayEffect) << "the click sounds before the switch";
        EXPECT_EQ(calls.front().file, "click_btn.mp3");
    }
    // Sound buttons leave the column open.
    EXPECT_TRUE(bar->getSaveBtn()->isVisible());

    content.audio().clear();
    tapButton(bar->getMusicOffBtn());
    EXPECT_TRUE(ZelkSoundManager::getInstance()->getSoundOn());
    EXPECT_TRUE(bar->getMusicOnBtn()->isVisible());
    EXPECT_FALSE(bar->getMusicOffBtn()->isVisible());
    EXPECT_TRUE(content.playedEffects().empty()) << "the click of the off switch is not heard";

    // A column opened while the sound is off offers the sound-is-off button.
    tapButton(bar->getMusicOnBtn());
    // Folds the column with the sound now off and opens it again; the buttons are checked right
    // after the tap because they show at the start of the move.
    tapButton(bar->getSetOffBtn());
    h.stepSeconds(0.3);
    tapButton(bar->getSetOnBtn());
    EXPECT_FALSE(bar->getMusicOnBtn()->isVisible());
    EXPECT_TRUE(bar->getMusicOffBtn()->isVisible());
}

} // namespace
