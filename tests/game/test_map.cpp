// The step map on the booted game: its two looping layouts, the hidden grey overlays, and every step button
// starting the change to its own scene after the 0.8 s bounce.

#include "support/GameHarness.h"

#include "frame/CURRENTSCENE.h"
#include "frame/ZelkBgLayer.h"
#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkScreenManager.h"
#include "scenes/MapView.h"

#include "fw/director/Director.h"
#include "fw/image/Texture.h"
#include "fw/image/TextureCache.h"
#include "fw/layout/LayoutReader.h"
#include "fw/layout/Timeline.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

// Seconds a fresh game is stepped before a test touches its layers or changes the scene.
constexpr double kBootSettled = 2.0;

// Puts a map straight onto the main layer in place of what the boot built there. No changeScene is
// involved, so the screen manager goes on reporting SCENE_HOME until a step button starts a
// change; the tap tests depend on that to tell "nothing happened yet" from "changed".
MapView* installMap(GameHarness& game) {
    game.stepSeconds(kBootSettled);
    ZelkMainLayer::getInstance()->removeAllChildren();
    ZelkBgLayer::getInstance()->removeAllChildren();
    MapView* map = MapView::create();
    ZelkMainLayer::getInstance()->addUINode(map);
    // Comes last, so that a later count of hideBanner covers only what the test itself set off.
    game.clearHostCalls();
    return map;
}

// Gives null both when the layout did not load and when it has no child of that name, so callers
// assert the result before using it.
fw::Node* step(MapView* map, const std::string& name) {
    return map->getUINode() ? map->getUINode()->getChildByName(name) : nullptr;
}

CURRENTSCENE current() {
    return ZelkScreenManager::getInstance()->getCurrentScene();
}

int countOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

struct StepCase {
    const char* name;
    CURRENTSCENE scene;
};

// Shared by the layout test, which needs the names, and the bounce test, which needs the pairs; a
// new step button has to be added here to be covered by either.
const StepCase kStepCases[] = {
    {"step1", SCENE_MASK},     {"step2", SCENE_SPA},           {"step3", SCENE_MAKE_UP},
    {"step4", SCENE_DRESS_UP}, {"step5", SCENE_PRINCE_SELECT}, {"step6", SCENE_SHOW},
    {"step7", SCENE_TROPHY},
};

} // namespace

TEST(Map, LayoutsLoopAndEveryGreyOverlayIsHidden) {
    // On this tall screen the two layouts must scale differently: the background fills the height,
    // 1920 / 1024 = 1.875, while the steps fit the width, 1080 / 768 = 1.40625. The steps are then
    // 1440 high, which leaves 480 over and puts them 240 up.
    GameHarness game(fw::Size(1080, 1920));
    MapView* map = installMap(game);
    ASSERT_NE(map->getUINode(), nullptr);
    ASSERT_NE(map->getUIBgNode(), nullptr);
    EXPECT_EQ(map->getUIBgNode()->getParent(), ZelkBgLayer::getInstance());
    EXPECT_FLOAT_EQ(map->getUIBgNode()->getScale(), 1920.0f / 1024.0f);
    EXPECT_FLOAT_EQ(map->getUINode()->getScale(), 1080.0f / 768.0f);
    EXPECT_NEAR(map->getUINode()->getPosition().y, (1920.0f - 1024.0f * 1080.0f / 768.0f) / 2.0f, 1e-3)
        << "centred";

    for (const StepCase& c : kStepCases) {
        fw::Node* node = step(map, c.name);
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_TRUE(node->isVisible()) << c.name;
    }
    // Only steps 2 to 6 are looked up with an overlay; steps 1 and 7 are outside the loop.
    for (int n = 2; n <= 6; ++n) {
        fw::Node* grey = step(map, "step" + std::to_string(n) + "hui");
        ASSERT_NE(grey, nullptr) << n;
        EXPECT_FALSE(grey->isVisible()) << "every step is open: " << n;
    }

    // Both timelines keep running: a step bobs and comes back each round, a cloud drifts.
    for (const char* file : {"ditu.csb", "ditu_bj.csb"}) {
        // Loaded apart from the map, so a missing timeline is reported by file name instead of
        // showing up later as a node that does not move.
        fw::RefPtr<fw::Timeline> timeline(fw::LayoutReader::loadTimeline(file));
        ASSERT_NE(timeline.get(), nullptr) << file;
    }
    fw::Node* first = step(map, "step1");
    fw::Node* cloud = map->getUIBgNode()->getChildByName("yun1");
    ASSERT_NE(cloud, nullptr);
    const fw::Vec2 stepStart = first->getPosition();
    const fw::Vec2 cloudStart = cloud->getPosition();
    // A quarter of the 120-frame round, where both nodes must be away from their starting points.
    game.stepFrames(30);
    EXPECT_NE(first->getPosition(), stepStart);
    EXPECT_NE(cloud->getPosition(), cloudStart);
    // 30 + 90 frames complete the first round, so round 0 is checked without further stepping;
    // rounds 1 and 2 are checked at frames 240 and 360. A loop that drifted or stopped off its
    // start would fail here.
    game.stepFrames(90);
    for (int round = 0; round < 3; ++round) {
        if (round > 0) game.stepFrames(120);
        EXPECT_NEAR(first->getPosition().y, stepStart.y, 1e-3) << "round " << round;
    }
    const std::vector<std::string> lines = game.getLogLines();
    // rfind with position 0 matches only at the start of the line, so a message that mentions the
    // tag further on is not counted.
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("[layout]", 0) == 0;
    })) << "every track finds its node";
}

TEST(Map, EveryStepStartsItsSceneAfterTheBounce) {
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MapView::getStepScene(c.name), c.scene);
        // A new game for each step, because a tap ends in a scene change and leaves sounds and
        // host calls that would spoil the next step's counts.
        GameHarness game;
        MapView* map = installMap(game);
        fw::Node* node = step(map, c.name);
        ASSERT_NE(node, nullptr);
        // Read before the tap, since the swell and the return are both measured against the
        // button's own scale, which need not be 1.
        const float scale = node->getScale();
        ASSERT_TRUE(game.tapNode(std::string("ditu/") + c.name));
        EXPECT_EQ(map->getClickNode(), node);
        EXPECT_EQ(countOf(game.getPlayedEffects(), "lingling.mp3"), 1);
        const auto& effects = ZelkEffectLayer::getInstance()->getChildren();
        EXPECT_TRUE(std::any_of(effects.begin(), effects.end(), [](fw::Node* n) {
            return dynamic_cast<fw::ParticleSystem*>(n) != nullptr;
        })) << "the sparkle";

        // The checks sit at frames 22, 46 and 48 after the tap. At 60 frames a second 0.8 s is 48
        // frames, so frame 46 must still show the home scene and frame 48 the new one.
        game.stepFrames(22);
        EXPECT_GT(node->getScale(), scale * 1.05f) << "swells";
        game.stepFrames(24);
        EXPECT_EQ(current(), SCENE_HOME) << "no change during the bounce";
        EXPECT_FALSE(game.hasHostCall("hideBanner"));
        game.stepFrames(2);
        EXPECT_EQ(current(), c.scene);
        EXPECT_NEAR(node->getScale(), scale, 1e-4) << "back to its scale";
        EXPECT_EQ(game.countHostCalls("hideBanner"), 1) << "the loading path has begun";
    }
}

TEST(Map, TouchMissingEveryStepIsNotClaimed) {
    GameHarness game;
    MapView* map = installMap(game);
    // The bottom edge, the right-hand meadow and the top-left corner lie between the steps.
    for (const fw::Vec2& point : {fw::Vec2(384, 40), fw::Vec2(740, 200), fw::Vec2(60, 980)}) {
        game.tap(point);
        EXPECT_EQ(map->getClickNode(), nullptr) << point.x << "," << point.y;
    }
    // Longer than the 0.8 s bounce, so a change wrongly started by one of the taps would have come
    // through by now.
    game.stepSeconds(1.0);
    EXPECT_TRUE(game.getPlayedEffects().empty());
    EXPECT_EQ(current(), SCENE_HOME);
    EXPECT_FALSE(game.hasHostCall("hideBanner"));
}

TEST(Map, ASecondTapDuringTheBounceStartsNoSecondChange) {
    GameHarness game;
    MapView* map = installMap(game);
    ASSERT_TRUE(game.tapNode("ditu/step2"));
    // Well inside the 48-frame bounce, so both following taps arrive while the first is still
    // pending.
    game.stepFrames(10);
    ASSERT_TRUE(game.tapNode("ditu/step7"));
    ASSERT_TRUE(game.tapNode("ditu/step2"));
    EXPECT_EQ(map->getClickNode(), step(map, "step2"));
    game.stepSeconds(0.8);
    EXPECT_EQ(current(), SCENE_SPA);
    // Leaves time for a change started by the later taps to show itself; one sound and one
    // hideBanner prove that neither of them counted.
    game.stepSeconds(0.6);
    EXPECT_EQ(countOf(game.getPlayedEffects(), "lingling.mp3"), 1);
    EXPECT_EQ(game.countHostCalls("hideBanner"), 1);
    EXPECT_EQ(current(), SCENE_SPA);
}

namespace {

// The picture files the layers show, by texture id.
std::map<uint64_t, std::string> shownTextures() {
    std::map<uint64_t, std::string> shown;
    // A std::function, because the lambda has to call itself through the captured name. Visibility
    // is not looked at, so pictures on hidden nodes count as shown too.
    std::function<void(fw::Node*)> collect = [&](fw::Node* node) {
        if (auto* sprite = dynamic_cast<fw::Sprite*>(node))
            if (fw::Texture* texture = sprite->getTexture()) shown[texture->getId()] = texture->getFileName();
        for (fw::Node* child : node->getChildren())
            collect(child);
    };
    collect(ZelkMainLayer::getInstance());
    collect(ZelkBgLayer::getInstance());
    return shown;
}

} // namespace

// The loading path drops the pictures nothing shows once the next scene is built, and only those: coming back
// to the map keeps every picture of the map (the same textures, not decoded again), and the pictures of the
// home scene that the map does not show are gone.
TEST(Map, SceneChangeKeepsThePicturesTheNextSceneShows) {
    GameHarness game;
    game.stepSeconds(kBootSettled);
    ZelkScreenManager* screens = ZelkScreenManager::getInstance();
    screens->changeScene(SCENE_HOME, true);
    game.stepSeconds(2.0);
    const std::map<uint64_t, std::string> home = shownTextures();
    screens->changeScene(SCENE_MAP, true);
    game.stepSeconds(2.0);
    ASSERT_EQ(current(), SCENE_MAP);
    const std::map<uint64_t, std::string> map = shownTextures();
    ASSERT_FALSE(map.empty());

    screens->changeScene(SCENE_MAP, true);
    game.stepSeconds(2.0);
    // The keys are texture ids, so equal maps mean the same texture objects survived; the same
    // files decoded again would differ in their ids.
    EXPECT_EQ(shownTextures(), map);

    // The button bar stays across scenes and keeps its pictures, the more-games button's cycling icon too.
    std::set<std::string> bar;
    std::function<void(fw::Node*)> collectBar = [&](fw::Node* node) {
        if (auto* sprite = dynamic_cast<fw::Sprite*>(node))
            if (sprite->getTexture()) bar.insert(sprite->getTexture()->getFileName());
        for (fw::Node* child : node->getChildren())
            collectBar(child);
    };
    collectBar(ZelkButtonLayer::getInstance());
    fw::TextureCache& cache = fw::Director::getInstance().getTextureCache();
    std::size_t dropped = 0;
    for (const auto& [id, file] : home) {
        // Leaves out pictures that may rightly stay: those the map shows too, those on the button
        // bar and the more-games icons. Textures without a file name have no key to look up.
        if (map.count(id) || file.empty() || bar.count(file) || file.rfind("moregames/", 0) == 0) continue;
        EXPECT_EQ(cache.getTextureForKey(file), nullptr) << file;
        ++dropped;
    }
    // Without this the loop could skip every picture and the test would pass having checked
    // nothing.
    EXPECT_GT(dropped, 0u);
}
