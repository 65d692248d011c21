// Start-up, the layer stack and scene switching, on the whole game booted in-process: the layer order and the
// banner placeholders, first start against later starts, both paths of changeScene with their frame timings,
// the per-scene table, background/foreground and the back key.

#include "support/GameHarness.h"

#include "frame/CURRENTSCENE.h"
#include "frame/ZelkBgLayer.h"
#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkLocalManager.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkSoundManager.h"
#include "frame/ZelkUiLayer.h"
#include "rewards/TrophyManager.h"
#include "scenes/LoadingView.h"
#include "scenes/LogoView.h"
#include "sdk/ZelkSDKManager.h"
#include "services/YinSiView.h"

#include "fw/audio/AudioEngine.h"
#include "fw/director/Director.h"
#include "fw/image/Image.h"
#include "fw/inspect/ClassName.h"
#include "fw/io/FileUtils.h"
#include "fw/render/GLView.h"
#include "fw/render/Surface.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// The helpers below reach the game through its singletons, so they describe whichever game the
// harness has booted at the moment of the call and need a live GameHarness in the test.
ZelkScreenManager* screen() {
    return ZelkScreenManager::getInstance();
}

// Gives null both when there is no main layer and when the main layer has no view installed, as in
// the middle of a loading change. Callers that use the node must check it first.
fw::Node* currentView() {
    ZelkMainLayer* main = ZelkMainLayer::getInstance();
    return main ? main->getUINode() : nullptr;
}

// A dynamic_cast of a null pointer gives null, so an empty main layer simply reads as not showing
// T. A class derived from T would also count as T.
template <class T> bool isShowing() {
    return dynamic_cast<T*>(currentView()) != nullptr;
}

// Looks only at direct children of the effect layer, found by type and not by name. A missing
// layer counts as 0.
int countLoadingViews() {
    ZelkEffectLayer* effects = ZelkEffectLayer::getInstance();
    if (!effects) return 0;
    return static_cast<int>(
        std::count_if(effects->getChildren().begin(), effects->getChildren().end(),
                      [](fw::Node* n) { return dynamic_cast<LoadingView*>(n) != nullptr; }));
}

int countChildrenNamed(fw::Node* parent, const std::string& name) {
    return static_cast<int>(std::count_if(parent->getChildren().begin(), parent->getChildren().end(),
                                          [&name](fw::Node* n) { return n->getName() == name; }));
}

// Counts the recorded start calls and not the present state, so music that was started and then
// stopped still counts as one start.
int countMusicStarts(const GameHarness& game) {
    const std::vector<fw::AudioCallRecord>& calls = game.audio().getCalls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const fw::AudioCallRecord& r) {
        return r.call == fw::AudioCall::PlayBackgroundMusic;
    }));
}

// The advertising calls that scene switching makes, in order.
std::vector<std::string> adCalls(const GameHarness& game) {
    // Other host calls, such as setBannerY, are filtered out, so the table of expected calls
    // further down needs to list just these five names.
    static const std::set<std::string> kAdCalls = {"hideBanner", "showBanner", "showInterstitial",
                                                   "showSplash", "onAllInit"};
    std::vector<std::string> out;
    // Order and repeats are kept: a scene that asked for the banner twice would give showBanner
    // twice and fail an exact comparison.
    for (const std::string& name : game.getHostCallNames())
        if (kAdCalls.count(name)) out.push_back(name);
    return out;
}

} // namespace

TEST(Frame, LaunchStacksTheLayersFindsPlainContentNamesAndPlacesTheBannerForTheHost) {
    GameHarness game(fw::Size(1080, 1920));
    ASSERT_TRUE(game.isBooted());

    // What each layer draws covers what the layers beneath it draw: background, main, button bar, pop-ups,
    // effects, from the bottom up. A full-window patch of its own colour in each layer, taken away from the
    // top down, shows which one the player sees. The logo scene goes first (it covers the window), and the
    // button bar, which the logo hides, is shown.
    ZelkMainLayer::getInstance()->removeAllChildren();
    // The old background goes as well, so that the patches are what decides the sampled pixel.
    ZelkBgLayer::getInstance()->removeAllChildren();
    ZelkButtonLayer::getInstance()->setVisible(true);
    struct Probe {
        fw::Node* layer;
        fw::Color4B colour;
    };
    // The array runs from the bottom layer to the top one, and patches is filled in the same
    // order. The later loop relies on both: index 4 is the effect layer in either list, index 0
    // the background.
    const Probe probes[] = {
        {ZelkBgLayer::getInstance(), fw::Color4B(200, 0, 0, 255)},
        {ZelkMainLayer::getInstance(), fw::Color4B(0, 200, 0, 255)},
        {ZelkButtonLayer::getInstance(), fw::Color4B(0, 0, 200, 255)},
        {ZelkUiLayer::getInstance(), fw::Color4B(200, 200, 0, 255)},
        {ZelkEffectLayer::getInstance(), fw::Color4B(0, 200, 200, 255)},
    };
    std::vector<fw::Sprite*> patches;
    for (const Probe& probe : probes) {
        ASSERT_NE(probe.layer, nullptr);
        // The sprite is built from this image, and the RefPtr gives up its hold at the end of each
        // round, so a new picture is made for every layer.
        fw::RefPtr<fw::Image> image(fw::Image::create());
        ASSERT_TRUE(image->initWithSize(4, 4));
        // Four bytes make one pixel in the order red, green, blue, alpha, hence the step of 4. A 4
        // by 4 picture takes 16 rounds.
        for (std::size_t i = 0; i < image->getDataLen(); i += 4) {
            image->getData()[i] = probe.colour.r;
            image->getData()[i + 1] = probe.colour.g;
            image->getData()[i + 2] = probe.colour.b;
            image->getData()[i + 3] = probe.colour.a;
        }
        fw::Sprite* patch = fw::Sprite::createWithImage(*image);
        ASSERT_NE(patch, nullptr);
        patch->setPosition(540, 960);
        // The 4-pixel picture is stretched by 270 across and 480 down, which gives 1080 by 1920,
        // the whole window, around its centre at 540, 960.
        patch->setScale(1080.0f / 4.0f, 1920.0f / 4.0f);
        // The patch has to lie above anything the layer already holds, hence the high order.
        // Otherwise the sample could hit the layer's own content.
        probe.layer->addChild(patch, 10000);
        patches.push_back(patch);
    }
    // Each round draws a frame, checks the centre pixel and takes the topmost patch away, which
    // uncovers the next layer for the following round. Going upwards instead would leave the
    // effect layer's patch covering all the others.
    for (int top = 4; top >= 0; --top) {
        const fw::Surface& frame = game.render();
        // The stride is in bytes and a pixel is 32 bits, so dividing by 4 gives the row length in
        // pixels. With a stride of 4320 bytes the index is 960 * 1080 + 540 = 1037340, the middle
        // of the window.
        const uint32_t pixel = frame.getPixels()[960 * (frame.getStrideBytes() / 4) + 540];
        const fw::Color4B& expected = probes[top].colour;
        // The surface packs a pixel as alpha, red, green, blue from the high byte down. The
        // background's patch of 200, 0, 0 is therefore expected as 0xFFC80000.
        EXPECT_EQ(pixel,
                  (0xFFu << 24) | (uint32_t(expected.r) << 16) | (uint32_t(expected.g) << 8) | expected.b)
            << "layer " << top << " should be on top";
        patches[top]->removeFromParent();
    }

    // Content named without its folder is found, as the game names it.
    for (const char* name : {"hei.png", "click_btn.mp3", "xiaoxing.plist"})
        EXPECT_FALSE(fw::FileUtils::getInstance().fullPathForFilename(name).empty()) << name;

    // The host was told where the banner goes (no notch here), and the player sees no banner strip before
    // the host has one.
    const std::vector<HostCall> calls = game.getHostCalls();
    // The index points into the list copied just before, so no host call may be added between the
    // two lines. A call that was not made gives a negative index, which the assertion stops before
    // it is used.
    const int setY = game.indexOfHostCall("setBannerY");
    ASSERT_GE(setY, 0);
    ASSERT_EQ(calls[setY].arguments.size(), 1u);
    EXPECT_EQ(calls[setY].arguments[0].getString(), "0");
    EXPECT_EQ(game.countHostCalls("setBannerY"), 1);
    for (const char* placeholder : {"banner_bg", "__ads"}) {
        fw::Node* node = game.findNode(placeholder);
        ASSERT_NE(node, nullptr) << placeholder;
        EXPECT_FALSE(node->isVisible()) << placeholder;
    }
    // Once shown, the strip spans the top edge of the window and the ad marker stands on its lower edge.
    const fw::Rect strip = game.findNode("banner_bg")->getBoundingBox();
    // The boxes are measured while both nodes are still hidden; visibility does not matter for
    // their geometry. In a window 1080 by 1920 with y pointing up, the top edge is at 1920 and the
    // middle at 540.
    EXPECT_FLOAT_EQ(strip.getMinX(), 0.0f);
    EXPECT_FLOAT_EQ(strip.getMaxX(), 1080.0f);
    EXPECT_FLOAT_EQ(strip.getMaxY(), 1920.0f);
    const fw::Rect marker = game.findNode("__ads")->getBoundingBox();
    EXPECT_FLOAT_EQ(marker.getMinY(), strip.getMinY());
    EXPECT_FLOAT_EQ(marker.getMidX(), 540.0f);
}

// Without stored consent, start-up stops at the pop-up: it is the single child of the main layer,
// and changeScene has not run, which is why the current scene still reads 0.
TEST(Frame, FirstStartShowsOnlyTheConsentPopUp) {
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    ASSERT_TRUE(game.isBooted());
    ZelkMainLayer* main = ZelkMainLayer::getInstance();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(isShowing<YinSiView>());
    EXPECT_EQ(main->getChildrenCount(), 1u);
    EXPECT_EQ(screen()->getCurrentScene(), 0) << "no scene started";
    EXPECT_FALSE(game.hasHostCall("showSplash"));
    EXPECT_FALSE(game.hasHostCall("onAllInit"));

    // Three seconds are 180 frames, well beyond the 72 that a change with a loading view takes, so
    // a change that had been scheduled at start-up would be visible by now.
    game.stepSeconds(3.0);
    EXPECT_TRUE(isShowing<YinSiView>()) << "nothing runs until the player agrees";
    EXPECT_EQ(screen()->getCurrentScene(), 0);
    EXPECT_EQ(countLoadingViews(), 0);
}

// No frame is stepped after the boot, so everything checked here has to happen within start-up
// itself.
TEST(Frame, LaterStartRequestsTheSplashThenInstallsTheLogoAtOnce) {
    GameHarness game(fw::Size(768, 1024), Consent::Agreed);
    ASSERT_TRUE(game.isBooted());
    EXPECT_TRUE(isShowing<LogoView>());
    EXPECT_EQ(ZelkMainLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_EQ(screen()->getCurrentScene(), SCENE_LOGO);
    EXPECT_EQ(countLoadingViews(), 0) << "the direct path shows no loading view";
    const int splash = game.indexOfHostCall("showSplash");
    const int allInit = game.indexOfHostCall("onAllInit");
    // Both indices are checked before they are compared. A splash that was never requested would
    // give a negative index and pass the less-than check by itself.
    ASSERT_GE(splash, 0);
    ASSERT_GE(allInit, 0);
    EXPECT_LT(splash, allInit) << "the splash is requested before the logo scene is built";
    EXPECT_FALSE(game.hasHostCall("showBanner")) << "the logo scene has no banner";
}

TEST(Frame, ConsentStoredBeforeARestartSkipsThePopUp) {
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    ASSERT_TRUE(isShowing<YinSiView>());
    // The test writes the consent key directly and does not tap the pop-up, so it covers how
    // start-up reads the setting, not how the button stores it.
    ASSERT_TRUE(game.settings().setBoolForKey("yinsi_agree", true));
    game.restart();
    ASSERT_TRUE(game.isBooted());
    EXPECT_TRUE(isShowing<LogoView>());
    EXPECT_EQ(screen()->getCurrentScene(), SCENE_LOGO);
}

// Follows one change with a loading view frame by frame, at 60 frames a second. The consent pop-up
// serves as the old view, because with consent still open no other scene change is under way.
TEST(Frame, LoadingPathInstallsTheViewOnFrame66AndDropsTheCoverOnFrame72) {
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    fw::Node* popUp = currentView();
    ASSERT_NE(popUp, nullptr);
    // The log is emptied so that its first entry afterwards belongs to this change and not to
    // start-up.
    game.clearHostCalls();

    screen()->changeScene(SCENE_LOGO, true);
    EXPECT_EQ(screen()->getCurrentScene(), SCENE_LOGO) << "set at once, while the old view still shows";
    EXPECT_EQ(countLoadingViews(), 1);
    EXPECT_EQ(game.getHostCallNames().front(), "hideBanner");
    // Taken after changeScene returns, so the first stepped frame counts as 1.
    const uint64_t start = game.getFrameCount();

    auto framesSince = [&] { return static_cast<int>(game.getFrameCount() - start); };
    // -1 means not seen yet. Each value is written once, at the first frame where its condition
    // holds, and an event that never comes keeps -1 and fails its check below.
    int cleared = -1;
    int installed = -1;
    int uncovered = -1;
    int allInit = -1;
    // 80 frames leave a margin of eight after the last expected event, so a change that runs a
    // little late is reported with its real frame number.
    while (framesSince() < 80) {
        game.stepFrames(1);
        const bool mainEmpty = ZelkMainLayer::getInstance()->getChildrenCount() == 0;
        if (cleared < 0 && mainEmpty) cleared = framesSince();
        if (installed < 0 && isShowing<LogoView>()) installed = framesSince();
        if (allInit < 0 && game.hasHostCall("onAllInit")) allInit = framesSince();
        if (uncovered < 0 && countLoadingViews() == 0) uncovered = framesSince();
    }
    // The delays turn into frames at 60 a second: 0.3 s is 18, 1.1 s is 66 and 1.2 s is 72.
    // Between 18 and 66 the main layer is empty under the loading view.
    EXPECT_EQ(cleared, 18) << "the old view stays for 0.3 s";
    EXPECT_EQ(allInit, 66);
    EXPECT_EQ(installed, 66) << "the new view comes at 1.1 s";
    EXPECT_EQ(uncovered, 72) << "the loading view goes at 1.2 s";
    EXPECT_EQ(ZelkMainLayer::getInstance()->getChildrenCount(), 1u);
}

// The checks follow the call with no frame in between, so a direct change that put off any of its
// work to a later frame would fail here.
TEST(Frame, DirectPathInstallsTheViewWithinTheCall) {
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    screen()->changeScene(SCENE_LOGO, false);
    EXPECT_TRUE(isShowing<LogoView>());
    EXPECT_EQ(ZelkMainLayer::getInstance()->getChildrenCount(), 1u) << "the consent pop-up is gone";
    EXPECT_EQ(countLoadingViews(), 0);
}

// Starts a second change while the first is between its clearing at frame 18 and its install at
// frame 66. The second change has to cancel the rest of the first and then run its own full timing
// from zero.
TEST(Frame, ASecondChangeDuringLoadingWins) {
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    game.stepFrames(5);
    screen()->changeScene(SCENE_LOGO, true);
    // Thirty frames are past the clearing at 18 and short of the install at 66, so the main layer
    // must be empty here.
    game.stepFrames(30);
    EXPECT_EQ(ZelkMainLayer::getInstance()->getChildrenCount(), 0u);
    ASSERT_FALSE(ZelkData::getInstance()->getFirstHome());

    screen()->changeScene(SCENE_HOME, true);
    const uint64_t second = game.getFrameCount();
    EXPECT_EQ(countLoadingViews(), 1) << "the first loading view was removed with its sequence";
    // Now 70 frames have passed since the first change, more than the 66 it needed to install the
    // logo, but only 40 since the second. The missing onAllInit and the empty main layer show that
    // the first one was dropped.
    game.stepFrames(40);
    EXPECT_FALSE(game.hasHostCall("onAllInit")) << "the first change never completes";
    EXPECT_EQ(currentView(), nullptr);

    // With 40 frames already stepped this comes to 25 more, which ends on frame 65 of the second
    // change, one before its view is due.
    game.stepFrames(static_cast<int>(second + 65 - game.getFrameCount()));
    EXPECT_FALSE(ZelkData::getInstance()->getFirstHome());
    game.stepFrames(1);
    // The first-home flag is set when the home scene is built, so it marks the exact frame of the
    // install.
    EXPECT_TRUE(ZelkData::getInstance()->getFirstHome()) << "the home scene is built on its own frame 66";
    EXPECT_EQ(screen()->getCurrentScene(), SCENE_HOME);
    EXPECT_EQ(countLoadingViews(), 1);
    // Six more frames reach 72, where the loading view goes.
    game.stepFrames(6);
    EXPECT_EQ(countLoadingViews(), 0);
    EXPECT_FALSE(game.hasHostCall("onAllInit"));
    EXPECT_EQ(game.countHostCalls("showBanner"), 1);
}

// The first-home flag is what separates the first visit from later ones: it is false before, and
// building the home scene sets it and starts the music.
TEST(Frame, FirstHomeVisitStartsTheMusicOnce) {
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    fw::AudioEngine& engine = fw::AudioEngine::getInstance();
    ASSERT_FALSE(ZelkData::getInstance()->getFirstHome());

    screen()->changeScene(SCENE_HOME, false);
    EXPECT_TRUE(ZelkData::getInstance()->getFirstHome());
    EXPECT_EQ(engine.getBackgroundMusicState(), fw::AudioEngine::MusicState::Playing);
    EXPECT_EQ(engine.getBackgroundMusicFile(), "sound/bg.mp3");
    EXPECT_EQ(countMusicStarts(game), 1);
    EXPECT_TRUE(ZelkEffectLayer::getInstance()->getIsScreenStar());

    screen()->changeScene(SCENE_MAP, false);
    EXPECT_FALSE(ZelkEffectLayer::getInstance()->getIsScreenStar());
    // The music is stopped by hand so that a second start would show twice, in the number of start
    // calls and in the engine's state.
    engine.stopBackgroundMusic();
    screen()->changeScene(SCENE_HOME, false);
    EXPECT_EQ(countMusicStarts(game), 1) << "later home visits start no music";
    EXPECT_EQ(engine.getBackgroundMusicState(), fw::AudioEngine::MusicState::Stopped);
    EXPECT_TRUE(ZelkEffectLayer::getInstance()->getIsScreenStar());
}

// Walks one running game through all the scenes by the direct path, so each row also checks that
// nothing from the row before is carried over.
TEST(Frame, EachSceneMakesItsAdvertisingCalls) {
    struct SceneCase {
        // A plain int and not CURRENTSCENE, so that the last two rows can pass 0 and 13. For those
        // the change still hides the banner and stores the number, but installs no view.
        int scene;
        std::vector<std::string> calls;
        // Whether the effect layer's star flag is on after the change.
        bool stars;
        const char* view; // the class of the view installed, "" for none
    };
    // The order in these lists counts, because adCalls keeps the order of the log: the banner is
    // hidden first and shown again once the new scene asks for it.
    const std::vector<std::string> banner = {"hideBanner", "showBanner"};
    const std::vector<std::string> interstitial = {"hideBanner", "showBanner", "showInterstitial"};
    const SceneCase cases[] = {
        {SCENE_LOGO, {"hideBanner", "onAllInit"}, false, "LogoView"},
        {SCENE_HOME, banner, true, "HomeView"},
        {SCENE_SELECT_GIRL, banner, false, "SelectGirlView"},
        {SCENE_MAP, banner, false, "MapView"},
        {SCENE_MASK, interstitial, false, "MaskView"},
        {SCENE_SPA, interstitial, false, "SpaView"},
        // The make-up, dress-up and prince views ask for their first-entry interstitial themselves.
        {SCENE_MAKE_UP, interstitial, false, "MakeUpView"},
        {SCENE_DRESS_UP, interstitial, false, "DressUpView"},
        {SCENE_PRINCE_SELECT, {"hideBanner", "showBanner", "showSplash"}, false, "PrinceSelectView"},
        {SCENE_PRINCE, interstitial, false, "PrinceView"},
        {SCENE_TROPHY, banner, true, "TrophyView"},
        {SCENE_SHOW, banner, true, "ShowView"},
        {0, {"hideBanner"}, false, ""},
        {13, {"hideBanner"}, false, ""},
    };
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    // Every trophy is already won, so that no step's award interrupts the walk through the scenes.
    TrophyManager::getInstance()->setOpenTrophy(TrophyManager::kTrophyCount);
    for (const SceneCase& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        game.clearHostCalls();
        // Set to true before each change, so that reading false afterwards proves that this change
        // reset it, also for the numbers without a view.
        ZelkData::getInstance()->setBannerClose(true);
        screen()->changeScene(static_cast<CURRENTSCENE>(c.scene), false);
        EXPECT_EQ(adCalls(game), c.calls);
        EXPECT_EQ(ZelkEffectLayer::getInstance()->getIsScreenStar(), c.stars);
        EXPECT_EQ(screen()->getCurrentScene(), c.scene);
        EXPECT_FALSE(ZelkData::getInstance()->getBannerClose()) << "every scene build resets the close flag";
        fw::Node* view = currentView();
        EXPECT_EQ(view ? fw::inspect::getClassName(*view) : "", c.view);
        // Gives the new view one frame of its own before the next change removes it.
        game.stepFrames(1);
    }
}

// Puts something into everything that a change must clear, then makes a direct change and checks
// each place. Looped effects are the exception: they stay listed in the sound manager.
TEST(Frame, ChangeSceneClearsTheEffectLayerAndStopsEffectsButKeepsLoops) {
    GameHarness game(fw::Size(768, 1024), Consent::NotYet);
    ZelkEffectLayer* effects = ZelkEffectLayer::getInstance();
    // The references keep both nodes alive after the change removes them from their layers.
    // Without them, asking for their parent would touch freed memory, and a new view could even
    // reuse the old one's address.
    fw::RefPtr<fw::Node> oldBackground(fw::Node::create());
    fw::RefPtr<fw::Node> oldView(ZelkMainLayer::getInstance()->getUINode());
    ZelkBgLayer::getInstance()->addChild(oldBackground.get());
    effects->addChild(fw::Node::create());
    effects->setIsScreenStar(true);
    ZelkSoundManager::getInstance()->onPlayLoopEffect("click_btn.mp3");
    ZelkSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    // Makes sure that an effect is really playing, since the empty list expected after the change
    // would otherwise prove nothing.
    ASSERT_FALSE(fw::AudioEngine::getInstance().getPlayingEffects().empty());

    screen()->changeScene(SCENE_MAP, false);
    EXPECT_EQ(effects->getChildrenCount(), 0u);
    EXPECT_EQ(oldBackground->getParent(), nullptr);
    EXPECT_EQ(oldView->getParent(), nullptr);
    // Only the new scene's view and its background are left.
    EXPECT_EQ(ZelkMainLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_NE(ZelkMainLayer::getInstance()->getUINode(), oldView.get());
    // Zero is allowed too, because this test does not depend on whether the map scene adds a
    // background.
    EXPECT_LE(ZelkBgLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_FALSE(effects->getIsScreenStar());
    EXPECT_TRUE(fw::AudioEngine::getInstance().getPlayingEffects().empty());
    EXPECT_EQ(ZelkSoundManager::getInstance()->getLoopEffects().size(), 1u);
}

TEST(Frame, BackgroundStopsGameTimeAndForegroundResumesIt) {
    GameHarness game(fw::Size(768, 1024), Consent::Agreed);
    ASSERT_TRUE(isShowing<LogoView>());
    // These 10 frames count towards the logo's 30, half a second at 60 a second. The 19 and 1
    // stepped after the return to the foreground make up the rest.
    game.stepFrames(10);
    const size_t audioCalls = game.audio().getCalls().size();

    game.background();
    EXPECT_FALSE(fw::Director::getInstance().isAnimating());
    // Two seconds would be 120 frames, four times what the logo waits, so the change would show if
    // game time went on.
    game.stepSeconds(2.0);
    EXPECT_TRUE(isShowing<LogoView>()) << "the logo's half second does not run in the background";
    EXPECT_EQ(countLoadingViews(), 0);
    EXPECT_EQ(game.audio().getCalls().size(), audioCalls) << "sound keeps its state";

    game.foreground();
    EXPECT_TRUE(fw::Director::getInstance().isAnimating());
    // 10 + 19 = 29 running frames, one short of the change.
    game.stepFrames(19);
    EXPECT_EQ(countLoadingViews(), 0);
    game.stepFrames(1);
    EXPECT_EQ(countLoadingViews(), 1) << "the logo moves on after 30 running frames";
    EXPECT_EQ(screen()->getCurrentScene(), SCENE_HOME);
}

// A plain node under the pop-up's name stands for an open pop-up. Two presses of the back key must
// then leave that same node as the only one of its name and add nothing else to the scene.
TEST(Frame, BackKeyDoesNotOpenASecondExitPopUp) {
    GameHarness game(fw::Size(768, 1024), Consent::Agreed);
    fw::Scene* scene = game.scene();
    // Later counts are compared with this one, so the test does not depend on how many layers the
    // scene holds.
    const size_t children = scene->getChildrenCount();
    game.key(fw::KeyCode::Menu);
    EXPECT_EQ(scene->getChildrenCount(), children) << "only the back key counts";

    fw::Node* open = fw::Node::create();
    open->setName("tuichu_view");
    scene->addChild(open);
    game.back();
    game.back();
    EXPECT_EQ(countChildrenNamed(scene, "tuichu_view"), 1);
    EXPECT_EQ(scene->getChildByName("tuichu_view"), open);
    EXPECT_EQ(scene->getChildrenCount(), children + 1);
}

// Changes two values that are stored and two that are not, each away from its starting value, so
// that after the restart a kept value and a reset one cannot be confused.
TEST(Frame, CoinsSurviveARestartChoicesDoNot) {
    GameHarness game(fw::Size(768, 1024), Consent::Agreed);
    EXPECT_EQ(ZelkData::getInstance()->getCoinNum(), 0);
    EXPECT_EQ(ZelkData::getInstance()->getGirlNum(), 1);
    EXPECT_EQ(ZelkData::getInstance()->getYanJing(), 12);
    ZelkData::getInstance()->setCoinNum(9);
    ZelkData::getInstance()->setRewardVideoStepNum(2);
    ZelkData::getInstance()->setGirlNum(3);
    ZelkData::getInstance()->setTouFa(5);
    // The values are written out explicitly before the restart; the setters alone are not relied
    // on to store anything.
    ZelkLocalManager::getInstance()->onWriteLocal();

    game.restart();
    ASSERT_TRUE(game.isBooted());
    EXPECT_EQ(ZelkData::getInstance()->getCoinNum(), 9);
    EXPECT_EQ(ZelkData::getInstance()->getRewardVideoStepNum(), 2);
    EXPECT_EQ(ZelkData::getInstance()->getGirlNum(), 1);
    EXPECT_EQ(ZelkData::getInstance()->getTouFa(), 1);
    EXPECT_FALSE(ZelkData::getInstance()->getFirstHome());
}
