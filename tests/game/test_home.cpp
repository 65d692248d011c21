// The home scene on the booted game: what its onRun builds, the blinking and the entrance animations frame
// by frame, and the click-node rules of the start and "common" buttons.

#include "support/GameHarness.h"

#include "frame/CURRENTSCENE.h"
#include "frame/ZelkBgLayer.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkScreenManager.h"
#include "scenes/HomeView.h"
#include "scenes/LoadingView.h"
#include "sdk/ZelkSDKManager.h"
#include "services/YinSiZhengCeShuPingView.h"

#include "fw/image/Image.h"
#include "fw/layout/LayoutReader.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// The logo scene has handed over by then (0.5 s, then the 1.2 s loading path).
constexpr double kBootSettled = 2.0;

// Installs a fresh home view as the scene changer does, in place of whatever the boot put there.
HomeView* installHome(GameHarness& game) {
    // The boot's own scene change has to be over before the layers are emptied; a change still
    // running could put another view beside the fresh one.
    game.stepSeconds(kBootSettled);
    // Both layers are emptied because a home view hangs its foreground in the main layer and its
    // background in the background layer; clearing one would leave half of the booted scene
    // behind.
    ZelkMainLayer::getInstance()->removeAllChildren();
    ZelkBgLayer::getInstance()->removeAllChildren();
    HomeView* home = HomeView::create();
    ZelkMainLayer::getInstance()->addUINode(home);
    // Forgets the calls made during boot and by the view's own start, so that later counts such as
    // one "hideBanner" belong to the test's own taps.
    game.clearHostCalls();
    return home;
}

// The path may go down several levels, as in "girl/yanjing". The result can be nullptr, so the
// tests assert on it before use.
fw::Node* homeNode(HomeView* home, const std::string& path) {
    return GameHarness::findNode(home->getUINode(), path);
}

// Dereferences the lookup without a check, so the name must exist in the layout. The result is in
// world coordinates and can be passed straight to tap or touchDown.
fw::Vec2 centreOf(HomeView* home, const std::string& name) {
    return GameHarness::getWorldCenter(*homeNode(home, name));
}

// Compares whole strings, so a name with a path in front of it would not be counted.
int countOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// Looks at the direct children of the effect layer, and the cast also accepts classes derived from
// the particle system.
int countParticles() {
    const auto& children = ZelkEffectLayer::getInstance()->getChildren();
    return static_cast<int>(std::count_if(children.begin(), children.end(), [](fw::Node* n) {
        return dynamic_cast<fw::ParticleSystem*>(n) != nullptr;
    }));
}

bool loadingShown() {
    const auto& children = ZelkEffectLayer::getInstance()->getChildren();
    return std::any_of(children.begin(), children.end(),
                       [](fw::Node* n) { return dynamic_cast<LoadingView*>(n) != nullptr; });
}

} // namespace

// The logo is scaled to cover the window, so the tallest phone (20:9, 1440 x 3200) shows only the middle
// 1440 / (3200 / 1024) columns of its 768: the word, its sparkle and the line under it must lie inside them.
TEST(Home, LogoWordsAndSparkleFitTheNarrowestColumnThatCoverScalingShows) {
    GameHarness game;
    fw::RefPtr<fw::Image> logo(fw::Image::create());
    ASSERT_TRUE(logo->initWithImageFile("logo.png"));
    ASSERT_EQ(logo->getWidth(), 768);
    const double visible = 1440.0 / (3200.0 / 1024.0);
    const double left = (768.0 - visible) / 2.0;
    const double right = 768.0 - left;
    // The word and the line are the picture's only dark pixels (the confetti is pale); the sparkle is gold.
    const struct {
        const char* what;
        std::function<bool(const uint8_t*)> is;
    } inks[] = {
        {"the word and the line",
         [](const uint8_t* p) { return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2] < 0.55 * 255; }},
        {"the sparkle", [](const uint8_t* p) { return p[0] > 245 && p[1] > 195 && p[1] < 220 && p[2] < 90; }},
    };
    for (const auto& ink : inks) {
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < logo->getHeight(); ++y) {
            for (int x = 0; x < logo->getWidth(); ++x) {
                const uint8_t* p = logo->getData() + (static_cast<std::size_t>(y) * logo->getWidth() + x) * 4;
                if (p[3] != 255 || !ink.is(p)) continue;
                (x >= left && x < right ? inside : outside)++;
            }
        }
        EXPECT_GT(inside, 0) << ink.what;
        EXPECT_EQ(outside, 0) << ink.what << " is cut at the window's sides";
    }
}

TEST(Home, OnRunPlacesBothLayoutsThePolicyButtonAndTheNotice) {
    GameHarness game(fw::Size(1080, 1920));
    HomeView* home = installHome(game);
    ASSERT_NE(home->getUINode(), nullptr);
    ASSERT_NE(home->getUIBgNode(), nullptr);
    EXPECT_EQ(home->getUINode()->getParent(), home);
    EXPECT_EQ(home->getUIBgNode()->getParent(), ZelkBgLayer::getInstance());

    // Background covers (big scale, centred), foreground fits (small scale) and sits on the bottom edge.
    const float big = 1920.0f / 1024.0f;
    // The layout measures 768 by 1024. At 1080 by 1920 the height ratio is 1.875 and the width
    // ratio 1.40625, so covering the screen takes the larger and fitting into it takes the
    // smaller.
    const float small = 1080.0f / 768.0f;
    EXPECT_FLOAT_EQ(home->getUIBgNode()->getScale(), big);
    // The scaled background is 768 * 1.875 = 1440 wide, 360 more than the screen, so centring it
    // puts its left edge at -180.
    EXPECT_NEAR(home->getUIBgNode()->getPosition().x, (1080.0f - 768.0f * big) / 2.0f, 1e-3);
    EXPECT_FLOAT_EQ(home->getUINode()->getScale(), small);
    // 768 * 1.40625 is exactly 1080, so the foreground has no side margin. It is 1440 high, and
    // the spare 480 points stay above it.
    EXPECT_NEAR(home->getUINode()->getPosition().x, 0.0f, 1e-3);
    EXPECT_NEAR(home->getUINode()->getPosition().y, 0.0f, 1e-3);

    int policies = 0;
    fw::Sprite* notice = nullptr;
    // The notice is found by type, not by name, and a later sprite would replace an earlier one.
    // The checks below therefore rely on it being the one plain sprite directly under the home
    // view.
    for (fw::Node* child : home->getChildren()) {
        if (dynamic_cast<YinSiZhengCeShuPingView*>(child)) ++policies;
        if (auto* sprite = dynamic_cast<fw::Sprite*>(child)) notice = sprite;
    }
    EXPECT_EQ(policies, 1);
    ASSERT_NE(notice, nullptr);
    EXPECT_FLOAT_EQ(notice->getScale(), small * 0.35f);
    // With the anchor in the middle of the top edge, the position names that point, so y = 1920 -
    // banner puts the picture's top against the strip's lower edge.
    EXPECT_EQ(notice->getAnchorPoint(), fw::Vec2(0.5f, 1.0f));
    const float banner = ZelkSDKManager::getBannerHeight();
    EXPECT_NEAR(notice->getPosition().x, 540.0f, 1e-3);
    EXPECT_NEAR(notice->getPosition().y, 1920.0f - banner, 1e-3) << "hangs just below the banner strip";
    EXPECT_EQ(home->getStartScale(), 1.0f) << "the layout authors the start button unscaled";
}

TEST(Home, GirlAndPrinceBlinkOutOfStep) {
    GameHarness game;
    HomeView* home = installHome(game);
    struct Eyes {
        fw::Node* open;
        fw::Node* lids;
    };
    const Eyes girl{homeNode(home, "girl/yanjing"), homeNode(home, "girl/yanpi")};
    const Eyes man{homeNode(home, "man/yanjing"), homeNode(home, "man/yanpi")};
    for (const Eyes& eyes : {girl, man}) {
        ASSERT_NE(eyes.open, nullptr);
        ASSERT_NE(eyes.lids, nullptr);
        EXPECT_TRUE(eyes.open->isVisible());
        EXPECT_FALSE(eyes.lids->isVisible());
    }
    // Shut and open are tested separately because one is not the opposite of the other: with both
    // nodes visible, or both hidden, neither holds.
    auto shut = [](const Eyes& eyes) { return !eyes.open->isVisible() && eyes.lids->isVisible(); };
    auto open = [](const Eyes& eyes) { return eyes.open->isVisible() && !eyes.lids->isVisible(); };

    // Frame by frame over two periods of each: the girl shuts on 90 (1.5 s) and 186, the prince on 108
    // (1.8 s) and 222; each opens six frames (0.1 s) later.
    auto shutIn = [](int frame, int first, int period) {
        // Tries every closing that has begun by this frame. For the girl, frame 95 lies in 90 to
        // 95 and gives true, frame 96 is past that and before 186 and gives false, and frame 188
        // lies in 186 to 191 and gives true.
        for (int start = first; start <= frame; start += period)
            if (frame >= start && frame < start + 6) return true;
        return false;
    };
    // A period is the wait plus the six shut frames, 90 + 6 = 96 and 108 + 6 = 114. The 240 frames
    // take in the second closings, 186 to 191 and 222 to 227, and the opening after each.
    for (int frame = 1; frame <= 240; ++frame) {
        game.stepFrames(1);
        EXPECT_EQ(shut(girl), shutIn(frame, 90, 96)) << "girl, frame " << frame;
        EXPECT_EQ(open(girl), !shutIn(frame, 90, 96)) << "girl, frame " << frame;
        EXPECT_EQ(shut(man), shutIn(frame, 108, 114)) << "prince, frame " << frame;
        EXPECT_EQ(open(man), !shutIn(frame, 108, 114)) << "prince, frame " << frame;
    }
}

TEST(Home, TitleDropsAndSquashesStartPopsInThenPulses) {
    GameHarness game;
    HomeView* home = installHome(game);
    fw::Node* title = homeNode(home, "title");
    fw::Node* start = homeNode(home, "start");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(start, nullptr);
    // A second, untouched copy of the layout supplies the landing place, since the home view has
    // already lifted its own title when installHome returns.
    fw::Node* authored = fw::LayoutReader::load("kaichang.csb");
    ASSERT_NE(authored, nullptr);
    const fw::Vec2 landing = authored->getChildByName("title")->getPosition();
    EXPECT_NEAR(title->getPosition().y, landing.y + 300.0f, 1e-3) << "starts 300 above its place";
    EXPECT_EQ(start->getScale(), 0.0f);

    // At 60 frames a second these 30 frames are the 0.5 s of the drop.
    game.stepFrames(30);
    EXPECT_NEAR(title->getPosition().x, landing.x, 1e-3);
    EXPECT_NEAR(title->getPosition().y, landing.y, 1e-3) << "landed after 0.5 s";
    // The squash has three steps of 0.1 s, six frames each: wide and low at frame 36, narrow and
    // tall at 42, back to normal at 48.
    game.stepFrames(6);
    EXPECT_NEAR(title->getScaleX(), 1.1f, 1e-4);
    EXPECT_NEAR(title->getScaleY(), 0.8f, 1e-4);
    game.stepFrames(6);
    EXPECT_NEAR(title->getScaleX(), 0.9f, 1e-4);
    EXPECT_NEAR(title->getScaleY(), 1.1f, 1e-4);
    game.stepFrames(6);
    EXPECT_NEAR(title->getScaleX(), 1.0f, 1e-4);
    EXPECT_NEAR(title->getScaleY(), 1.0f, 1e-4);

    // 48 frames: still hidden until 0.8 s, then the pop-in ends at 1.3 s.
    EXPECT_NEAR(start->getScale(), 0.0f, 1e-3) << "waits 0.8 s";
    // Goes on from frame 48 to frame 78, which is 1.3 s after the start.
    game.stepFrames(78 - 48);
    EXPECT_NEAR(start->getScale(), 1.0f, 1e-4) << "popped in to its authored scale";
    // Each half of the pulse lasts 30 frames, so the peaks fall on frames 108 and 168 with the
    // rest scale between them at 138.
    game.stepFrames(30);
    EXPECT_NEAR(start->getScale(), 1.1f, 1e-4) << "pulse up";
    game.stepFrames(30);
    EXPECT_NEAR(start->getScale(), 1.0f, 1e-4) << "pulse down";
    game.stepFrames(30);
    EXPECT_NEAR(start->getScale(), 1.1f, 1e-4) << "and again, for ever";
}

TEST(Home, StartTappedTwiceStartsOneChange) {
    GameHarness game;
    HomeView* home = installHome(game);
    // The pop-in ends at 1.3 s; before that the button is missing or too small to be hit reliably.
    game.stepSeconds(1.5);
    const fw::Vec2 start = centreOf(home, "start");
    game.tap(start);
    EXPECT_EQ(home->getClickNode(), homeNode(home, "start"));
    EXPECT_EQ(countOf(game.getPlayedEffects(), "click_btn.mp3"), 1);
    EXPECT_EQ(countParticles(), 1) << "the star burst";
    // Neither this tap nor the one on "common" may replace the click node, play the sound again or
    // reach the host.
    game.tap(start);
    game.tap(centreOf(home, "common"));
    EXPECT_EQ(home->getClickNode(), homeNode(home, "start")) << "the start under way refuses every touch";
    EXPECT_FALSE(game.hasHostCall("onCommon"));

    // The bounce takes 0.4 s from the first tap; four frames have passed.
    EXPECT_NE(ZelkScreenManager::getInstance()->getCurrentScene(), SCENE_SELECT_GIRL);
    // With the four frames already gone this makes 24 frames, the 0.4 s of the bounce. The current
    // scene switches at once while the loading view still covers the screen.
    game.stepFrames(20);
    EXPECT_EQ(ZelkScreenManager::getInstance()->getCurrentScene(), SCENE_SELECT_GIRL);
    EXPECT_TRUE(loadingShown());
    // Longer than the 1.2 s of loading, so a second change set off by the extra taps would have
    // shown up in the counts.
    game.stepSeconds(1.5);
    EXPECT_EQ(countOf(game.getPlayedEffects(), "click_btn.mp3"), 1);
    EXPECT_EQ(game.countHostCalls("hideBanner"), 1) << "one scene change";
}

TEST(Home, StartAfterCommonWorks) {
    GameHarness game;
    HomeView* home = installHome(game);
    game.stepSeconds(1.5);
    game.tap(centreOf(home, "common"));
    EXPECT_EQ(game.countHostCalls("onCommon"), 1);
    EXPECT_EQ(home->getClickNode(), homeNode(home, "common")) << "the click node stays";

    // A touch on nothing clears the stale "common" and is not claimed; its release calls nothing.
    game.tap({100, 600});
    // A finished tap leaves its node behind, and the next touch-down replaces it even when it hits
    // nothing.
    EXPECT_EQ(home->getClickNode(), nullptr);
    EXPECT_EQ(game.countHostCalls("onCommon"), 1);

    game.tap(centreOf(home, "common"));
    EXPECT_EQ(game.countHostCalls("onCommon"), 2) << "common may be tapped again";
    game.tap(centreOf(home, "start"));
    EXPECT_EQ(home->getClickNode(), homeNode(home, "start"));
    EXPECT_EQ(game.countHostCalls("onCommon"), 2);
    // Waits out the bounce, after which the scene change begins.
    game.stepSeconds(0.4);
    EXPECT_EQ(ZelkScreenManager::getInstance()->getCurrentScene(), SCENE_SELECT_GIRL);
}

TEST(Home, StartTriggersWhenReleasedElsewhere) {
    GameHarness game;
    HomeView* home = installHome(game);
    game.stepSeconds(1.5);
    // The touch is taken apart into down, move and up with a frame between them, so that each
    // stage can be checked by itself.
    game.touchDown(centreOf(home, "start"));
    game.stepFrames(1);
    game.touchMove({700, 900});
    game.stepFrames(1);
    EXPECT_TRUE(game.getPlayedEffects().empty()) << "nothing before the release";
    // The release is far from the button and still starts the game, because the node chosen at
    // touch-down decides and not the place of the release.
    game.touchUp({700, 900});
    game.stepFrames(1);
    EXPECT_EQ(countOf(game.getPlayedEffects(), "click_btn.mp3"), 1);
    game.stepSeconds(0.4);
    EXPECT_EQ(ZelkScreenManager::getInstance()->getCurrentScene(), SCENE_SELECT_GIRL);
}

TEST(Home, StartIsNotHitBeforeItPopsIn) {
    // At scale 0 the button has no area; a tap on where its face will be is not claimed.
    GameHarness game;
    HomeView* home = installHome(game);
    // At scale 0 the button shrinks to a single point. The offset keeps the tap off that very
    // point, where a bounds test might still report a hit.
    game.tap(centreOf(home, "start") + fw::Vec2(20, 10));
    EXPECT_EQ(home->getClickNode(), nullptr);
    // More than the 0.4 s bounce, so a start that had been accepted would have changed the scene
    // by now.
    game.stepSeconds(1.0);
    EXPECT_NE(ZelkScreenManager::getInstance()->getCurrentScene(), SCENE_SELECT_GIRL);
}

// The loading view is the big-scaled loading picture with a crown that bobs and tilts and a row of five dots
// that light up one after the other, so that it visibly moves during its 1.2 s.
TEST(Home, LoadingViewCoversTheScreenWhileItsCrownAndDotsMove) {
    GameHarness game(fw::Size(1080, 1920));
    installHome(game);
    // The loading view is looked for right after this call with no frame stepped, so it has to be
    // added at once.
    ZelkScreenManager::getInstance()->changeScene(SCENE_SELECT_GIRL, true);
    LoadingView* loading = nullptr;
    for (fw::Node* child : ZelkEffectLayer::getInstance()->getChildren())
        if (auto* view = dynamic_cast<LoadingView*>(child)) loading = view;
    ASSERT_NE(loading, nullptr);
    ASSERT_EQ(loading->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<fw::Sprite*>(loading->getChildren().front());
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->getScale(), 1920.0f / 1024.0f);
    EXPECT_EQ(picture->getPosition(), fw::Vec2(540.0f, 960.0f));
    ASSERT_EQ(picture->getChildrenCount(), 6u) << "the crown and five dots";
    fw::Node* crown = picture->getChildren().front();
    // Relies on the child order: the crown is added first and the dots follow it from left to
    // right or at least in a fixed order.
    const std::vector<fw::Node*> dots(picture->getChildren().begin() + 1, picture->getChildren().end());

    // Returns the first dot with the highest opacity; on a tie the lower index wins because the
    // comparison is strict.
    auto brightest = [&dots] {
        std::size_t index = 0;
        for (std::size_t i = 1; i < dots.size(); ++i)
            if (dots[i]->getOpacity() > dots[index]->getOpacity()) index = i;
        return index;
    };
    std::vector<fw::Vec2> crownPlaces;
    std::vector<float> crownTurns;
    std::vector<std::size_t> lit;
    // Samples at 0.25, 0.5, 0.75 and 1.0 s, all before the view is removed at 1.2 s.
    for (int step = 0; step < 4; ++step) {
        game.stepSeconds(0.25);
        crownPlaces.push_back(crown->getPosition());
        crownTurns.push_back(crown->getRotation());
        lit.push_back(brightest());
        // The comparison dot is two places on and wraps round: for dot 4 it is (4 + 2) % 5 = 1. If
        // all dots were equally bright, brightest would give 0 and this check would fail.
        EXPECT_NE(dots[lit.back()]->getOpacity(), dots[(lit.back() + 2) % dots.size()]->getOpacity())
            << "one dot is lit, not all at once";
    }
    EXPECT_NE(crownPlaces[0], crownPlaces[1]);
    EXPECT_NE(crownPlaces[1], crownPlaces[2]);
    EXPECT_NE(crownTurns[0], crownTurns[1]);
    EXPECT_NE(lit[0], lit[1]) << "the lit dot moves along the row";
    EXPECT_NE(lit[1], lit[2]);

    // Brings the total to 1.3 s, just past the end of loading.
    game.stepSeconds(0.3);
    EXPECT_FALSE(loadingShown()) << "still removed by the scene change at 1.2 s";
}
