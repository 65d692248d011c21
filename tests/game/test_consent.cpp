/*
 * Drives the booted game through the first-start privacy pop-up and through the policy button that
 * a separate view shows. The fixture boots without stored consent, and each of its tests steps
 * game time past the pop-up's opening before it expects a button to react. Taps go in by node path
 * or by window point, and the outcome is read from recorded host calls, played effects, stored
 * settings and the main layer's UI node. Agreeing leads from the stored flag to the splash call,
 * then to the loading view and finally to the logo, so the waits between steps decide which stage
 * a check sees.
 */
#include "support/GameHarness.h"

#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkScreenManager.h"
#include "fw/director/Director.h"
#include "fw/events/EventDispatcher.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/scene/Node.h"
#include "fw/storage/SettingsStore.h"
#include "scenes/LoadingView.h"
#include "scenes/LogoView.h"
#include "services/YinSiView.h"
#include "services/YinSiZhengCeShuPingView.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const char* const kAgree = "di/agree";
const char* const kDisagree = "di/disagree";
const char* const kLink = "di/yinsi_lianjie";

// Null covers three cases: no main layer, no UI node in it, or a UI node of another type. Tests
// therefore use a null result as proof that the pop-up is not the current view.
YinSiView* consentView() {
    ZelkMainLayer* main = ZelkMainLayer::getInstance();
    return main ? dynamic_cast<YinSiView*>(main->getUINode()) : nullptr;
}

// Looks at direct children only, and needs a booted game because the layer instance is used
// without a null check.
bool effectLayerHasLoadingView() {
    for (fw::Node* child : ZelkEffectLayer::getInstance()->getChildren())
        if (dynamic_cast<LoadingView*>(child)) return true;
    return false;
}

// Boots a game that has no consent yet and counts the touches that nothing ahead of the backstop
// has swallowed.
class ConsentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes the framework skip the test body, so no test runs on a game
        // that did not boot.
        ASSERT_TRUE(game.isBooted());
        backstop = fw::EventListenerTouchOneByOne::create();
        backstop->onTouchBegan = [this](fw::Touch*, fw::Event*) {
            ++backstopBegans;
            // Returning false leaves the touch unclaimed, so the backstop counts it without taking
            // part in it.
            return false;
        };
        // Priority 1 is served after the pop-up, the opposite of the -10 used for the probe below.
        // A count of 0 therefore means that the pop-up took the touch.
        fw::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(backstop, 1);
    }

    // Built with the fixture, before SetUp runs. The window size fixes the expected dialog centre:
    // 768 / 2 = 384 and 1024 / 2 = 512.
    GameHarness game{fw::Size(768, 1024), Consent::NotYet};
    fw::EventListenerTouchOneByOne* backstop = nullptr;
    int backstopBegans = 0;
};

TEST_F(ConsentTest, FirstStartShowsOnlyThePopupAndTapsWhileItOpensDoNothing) {
    YinSiView* view = consentView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(ZelkButtonLayer::getInstance()->isVisible());
    EXPECT_FALSE(game.hasHostCall("showSplash"));
    EXPECT_EQ(ZelkScreenManager::getInstance()->getCurrentScene(), 0);

    // 0.2 s falls inside the opening. The further 0.4 s below brings the total to 0.6 s, the wait
    // the other tests use before they tap.
    game.stepSeconds(0.2);
    EXPECT_FALSE(view->getIsTouchEnabled());
    for (const char* path : {kAgree, kDisagree, kLink})
        ASSERT_TRUE(game.tapNode(path)) << path;
    EXPECT_FALSE(view->getIsTouchEnabled()) << "still opening when the taps were made";
    EXPECT_EQ(backstopBegans, 0) << "a tap during the opening was not swallowed";
    EXPECT_FALSE(game.hasHostCall("showSplash"));
    EXPECT_FALSE(game.hasHostCall("onExit"));
    EXPECT_FALSE(game.hasHostCall("onYinSiZhengCe"));
    // Checks for the key itself, because reading it with a default of false could not tell "never
    // written" from "written as false".
    EXPECT_FALSE(game.settings().hasKey("yinsi_agree"));
    EXPECT_TRUE(game.getPlayedEffects().empty());

    game.stepSeconds(0.4);
    EXPECT_TRUE(view->getIsTouchEnabled());
    fw::Node* dialog = game.findNode("di");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FLOAT_EQ(dialog->getScale(), 1.0f);
    // Centred on the window.
    const fw::Vec2 centre = dialog->getParent()->convertToWorldSpace(dialog->getPosition());
    EXPECT_NEAR(centre.x, 384.0f, 0.01f);
    EXPECT_NEAR(centre.y, 512.0f, 0.01f);
    // A tap beside the buttons is taken and does nothing.
    game.tap(fw::Vec2(5, 5));
    EXPECT_EQ(backstopBegans, 0);
    EXPECT_EQ(consentView(), view);
}

TEST_F(ConsentTest, PolicyLinkOpensThePageEveryTimeAndDisagreeEndsTheApp) {
    game.stepSeconds(0.6);
    // Repeated taps show that the link neither closes the pop-up nor disables it after the first
    // use.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(game.tapNode(kLink));
    EXPECT_EQ(game.countHostCalls("onYinSiZhengCe"), 3);
    ASSERT_NE(consentView(), nullptr);
    EXPECT_TRUE(game.findNode("di")->isVisible());

    ASSERT_TRUE(game.tapNode(kDisagree));
    EXPECT_EQ(game.countHostCalls("onExit"), 1);
    EXPECT_FALSE(game.settings().getBoolForKey("yinsi_agree", false));
    EXPECT_FALSE(game.hasHostCall("showSplash"));
}

TEST_F(ConsentTest, AgreeStoresConsentThenSplashThenLogoThroughTheLoadingView) {
    game.stepSeconds(0.6);
    ASSERT_TRUE(game.tapNode(kAgree));
    EXPECT_TRUE(game.settings().getBoolForKey("yinsi_agree", false));
    // Comparing the whole list also proves that no second effect was played.
    EXPECT_EQ(game.getPlayedEffects(), std::vector<std::string>{"yinsizhengce_res/tanjinkuang.mp3"});
    EXPECT_EQ(game.countHostCalls("showSplash"), 1);
    EXPECT_FALSE(game.findNode("di")->isVisible());
    EXPECT_EQ(ZelkScreenManager::getInstance()->getCurrentScene(), 0) << "the logo waits 0.2 s";

    // "di" is hidden: its buttons cannot be hit any more.
    EXPECT_TRUE(game.tapNode(kAgree));
    // The window centre, where the dialog stood, so this tap would hit it if hiding did not take
    // it out of touch handling.
    game.tap(fw::Vec2(384, 512));
    EXPECT_EQ(game.countHostCalls("showSplash"), 1);

    game.stepSeconds(0.2);
    EXPECT_EQ(ZelkScreenManager::getInstance()->getCurrentScene(), SCENE_LOGO);
    EXPECT_FALSE(ZelkButtonLayer::getInstance()->isVisible());
    EXPECT_TRUE(effectLayerHasLoadingView()) << "the logo comes through the loading path";
    EXPECT_NE(consentView(), nullptr) << "the old view stays under the loading view for 0.3 s";

    // Together with the 0.2 s above this is 1.4 s after the agreement: past the logo's
    // installation at 1.3 s, but before it moves on at 1.8 s.
    game.stepSeconds(1.2);
    ZelkMainLayer* main = ZelkMainLayer::getInstance();
    ASSERT_NE(main, nullptr);
    EXPECT_NE(dynamic_cast<LogoView*>(main->getUINode()), nullptr);
    EXPECT_EQ(consentView(), nullptr);
    // The splash index has to be valid before it is passed on as the second argument of the next
    // look-up. The comparison then proves the order of the two calls, not just their presence.
    const int splash = game.indexOfHostCall("showSplash");
    ASSERT_GE(splash, 0);
    EXPECT_GT(game.indexOfHostCall("onAllInit", splash), splash);
}

TEST_F(ConsentTest, TwoFingersOnAgreeInOneFrameAgreeOnce) {
    game.stepSeconds(0.6);
    // Served before the pop-up: before each touch is handled, note whether the consent is already stored and
    // clear it, so that every write the pop-up makes can be counted.
    int storedBeforeATouch = 0;
    fw::EventListenerTouchOneByOne* probe = fw::EventListenerTouchOneByOne::create();
    // With one write, the first finger finds false and adds nothing, then the pop-up stores true.
    // The second finger finds true, counts 1 and clears it. The final read is false, so writes = 1
    // + 0 = 1. A second write would leave true behind and give 2.
    probe->onTouchBegan = [this, &storedBeforeATouch](fw::Touch*, fw::Event*) {
        if (game.settings().getBoolForKey("yinsi_agree", false)) ++storedBeforeATouch;
        game.settings().setBoolForKey("yinsi_agree", false);
        // The touch must stay unclaimed, or it would not reach the pop-up under test.
        return false;
    };
    fw::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(probe, -10);

    const std::optional<fw::Vec2> agree = game.getNodeCenter(kAgree);
    ASSERT_TRUE(agree.has_value());
    game.touchDown(*agree, 0);
    // The second finger lands slightly beside the first, with its own id and before any frame is
    // stepped, so both presses belong to the same frame.
    game.touchDown(*agree + fw::Vec2(2, 1), 1);
    game.stepFrames(1);
    game.touchUp(*agree, 0);
    game.touchUp(*agree + fw::Vec2(2, 1), 1);
    game.stepFrames(1);
    // The probe would otherwise clear the consent again at the later tap. It also refers to a
    // local of this test body, while the game lives on in the fixture.
    fw::Director::getInstance().getEventDispatcher().removeEventListener(probe);

    const int writes = storedBeforeATouch + (game.settings().getBoolForKey("yinsi_agree", false) ? 1 : 0);
    EXPECT_EQ(storedBeforeATouch, 1) << "the first finger stored the consent";
    EXPECT_EQ(writes, 1) << "the consent was written once";
    EXPECT_EQ(game.getPlayedEffects(), std::vector<std::string>{"yinsizhengce_res/tanjinkuang.mp3"});

    // A finger that lands on the spot while the pop-up closes changes nothing either.
    game.tap(*agree);
    // The logo is installed 1.3 s after the agreement and moves on to the home scene 0.5 s later.
    game.stepSeconds(1.4);
    // 1.4 s lies between the logo's installation and its move to the home scene, so these counts
    // cover the change to the logo alone.
    EXPECT_EQ(game.countHostCalls("showSplash"), 1);
    EXPECT_EQ(game.countHostCalls("hideBanner"), 1) << "one scene change";
    EXPECT_EQ(game.countHostCalls("onAllInit"), 1) << "the logo is built once";
    ZelkMainLayer* main = ZelkMainLayer::getInstance();
    ASSERT_NE(main, nullptr);
    EXPECT_NE(dynamic_cast<LogoView*>(main->getUINode()), nullptr);
    EXPECT_EQ(main->getChildrenCount(), 1u);
}

TEST_F(ConsentTest, ARestartAfterAgreeingSkipsThePopup) {
    game.stepSeconds(0.6);
    ASSERT_TRUE(game.tapNode(kAgree));
    // Long enough for the logo to have moved on as well, 1.8 s after the agreement.
    game.stepSeconds(2.0);
    // Drops the first run's calls, so that the splash found below can only come from the restart.
    game.clearHostCalls();

    game.restart();
    ASSERT_TRUE(game.isBooted());
    EXPECT_EQ(consentView(), nullptr);
    ZelkMainLayer* main = ZelkMainLayer::getInstance();
    ASSERT_NE(main, nullptr);
    EXPECT_NE(dynamic_cast<LogoView*>(main->getUINode()), nullptr) << "the logo is installed at once";
    const int splash = game.indexOfHostCall("showSplash");
    ASSERT_GE(splash, 0);
    EXPECT_GT(game.indexOfHostCall("onAllInit", splash), splash);
    EXPECT_EQ(game.findNode(kAgree), nullptr);
}

// Adds the policy view to the main layer by hand and checks visibility, taps and a cancelled
// press.
TEST(PolicyButton, OnlyTheChildTaggedTwoShowsAndReacts) {
    GameHarness game;
    ASSERT_TRUE(game.isBooted());
    YinSiZhengCeShuPingView* view = YinSiZhengCeShuPingView::create();
    ASSERT_NE(view, nullptr);
    ZelkMainLayer::getInstance()->addChild(view);
    fw::Node* buttons = view->getUINode() ? view->getUINode()->getChildByName("yinsizhengce") : nullptr;
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->getChildrenCount(), 3u);
    fw::Node* shown = nullptr;
    for (fw::Node* child : buttons->getChildren()) {
        EXPECT_EQ(child->isVisible(), child->getTag() == 2) << child->getName();
        if (child->getTag() == 2) shown = child;
    }
    ASSERT_NE(shown, nullptr);
    game.clearHostCalls();

    // Hidden children never react: a tap on one reaches the policy only where the shown one lies too.
    for (fw::Node* child : buttons->getChildren()) {
        if (child == shown) continue;
        const fw::Vec2 centre = GameHarness::getWorldCenter(*child);
        // The bounding box is in the coordinates of the shown node's parent, so the world point is
        // converted into that space before the two are compared.
        const fw::Vec2 inShown = shown->getParent()->convertToNodeSpace(centre);
        const int before = game.countHostCalls("onYinSiZhengCe");
        game.tap(centre);
        EXPECT_EQ(game.countHostCalls("onYinSiZhengCe") - before,
                  shown->getBoundingBox().containsPoint(inShown) ? 1 : 0)
            << child->getName();
    }

    game.clearHostCalls();
    const fw::Vec2 centre = GameHarness::getWorldCenter(*shown);
    game.tap(centre);
    EXPECT_EQ(game.countHostCalls("onYinSiZhengCe"), 1);
    // Only the last effect is compared, since a tap in the loop above may already have played one
    // where the nodes overlap.
    const std::vector<std::string> effects = game.getPlayedEffects();
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.back(), "doudou.mp3");

    // A press that slides off before the release opens nothing.
    game.touchDown(centre);
    game.stepFrames(1);
    game.touchMove(fw::Vec2(700, 1000));
    game.stepFrames(1);
    game.touchUp(fw::Vec2(700, 1000));
    game.stepFrames(1);
    // The count was not cleared after the tap above, so 1 means that this press added nothing.
    EXPECT_EQ(game.countHostCalls("onYinSiZhengCe"), 1);
}

} // namespace
