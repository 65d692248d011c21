/*
 * Checks the test harness itself: that it boots the game, records host calls, restarts, steps
 * frames, finds nodes and reads pixels as the other game tests expect. Each test builds its own
 * GameHarness, whose constructor has already booted the game, and then compares what the harness
 * reports with the engine's singletons or with GameNatives. Settings and the data directory
 * outlive a restart, while objects held in memory start again. The host-call log carries on across
 * a restart unless it is cleared, which decides what the call counts mean.
 */
#include "support/GameHarness.h"

#include "bridge/GameNatives.h"
#include "frame/ZelkData.h"
#include "frame/ZelkMainLayer.h"
#include "fw/director/Director.h"
#include "fw/render/GLView.h"
#include "fw/scene/Node.h"
#include "fw/scene/Scene.h"
#include "fw/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>

// The second rectangle is the part of the window free of the notch: 860 of 900 points from the
// bottom, which leaves 40 at the top.
TEST(GameHarness, BootsThroughTheInitEntryAndLogsTheHostCalls) {
    GameHarness game(fw::Size(600.0f, 900.0f), fw::Rect(0.0f, 0.0f, 600.0f, 860.0f), Consent::NotYet);
    ASSERT_TRUE(game.isBooted());
    EXPECT_TRUE(game.hasLogLine("main", "init"));
    EXPECT_TRUE(std::filesystem::is_directory(game.getDataDirectory()));
    EXPECT_TRUE(std::filesystem::exists(game.getDataDirectory() + "/settings.sqlite"));
    ASSERT_NE(game.scene(), nullptr);
    EXPECT_EQ(fw::Director::getInstance().getOpenGLView()->getViewName(), "glimmerova");
    EXPECT_EQ(fw::Director::getInstance().getWinSize().height, 900.0f);

    // Start-up asks for the banner height and places the banner below the 40-point notch.
    const std::vector<HostCall> calls = game.getHostCalls();
    const int setY = game.indexOfHostCall("setBannerY");
    ASSERT_GE(setY, 0);
    EXPECT_EQ(calls[setY].signature, "(Ljava/lang/String;)V");
    ASSERT_EQ(calls[setY].arguments.size(), 1u);
    // 900 - 860 = 40, handed to the host as text, as the string signature requires.
    EXPECT_EQ(calls[setY].arguments[0].getString(), "40");
    EXPECT_GE(game.indexOfHostCall("getBannerHeight"), 0);
    EXPECT_LT(game.indexOfHostCall("getBannerHeight"), setY);
    EXPECT_FALSE(game.hasHostCall("showSplash"));
}

TEST(GameHarness, RestartKeepsTheDataDirectoryAndStartsTheGameAfresh) {
    GameHarness game;
    const std::string data = game.getDataDirectory();
    EXPECT_EQ(game.countHostCalls("showSplash"), 1);
    // One value goes to the settings store and one, on the next line, stays in memory. After the
    // restart the first must still be there and the second must be back at false.
    ASSERT_TRUE(game.settings().setIntegerForKey("harness_probe", 7));
    ZelkData::getInstance()->setBannerClose(true);
    fw::Scene* firstScene = game.scene();
    ASSERT_NE(firstScene, nullptr);

    // Cleared so that the single showSplash counted below comes from the restart and not from the
    // first boot.
    game.clearHostCalls();
    game.restart();
    ASSERT_TRUE(game.isBooted());
    EXPECT_EQ(game.getDataDirectory(), data);
    EXPECT_EQ(game.settings().getIntegerForKey("harness_probe"), 7);
    EXPECT_FALSE(ZelkData::getInstance()->getBannerClose());
    EXPECT_EQ(game.countHostCalls("showSplash"), 1);
    ASSERT_NE(game.scene(), nullptr);
    EXPECT_NE(game.scene()->getChildByName("banner_bg"), nullptr);
    game.stepFrames(2);
}

TEST(GameHarness, MissingHostMethodsAreNotCalledUntilRestored) {
    GameHarness game;
    game.clearHostCalls();
    // Takes effect for calls made from now on, so the restart is what shows it. setBannerY still
    // arriving proves that start-up ran and that just the one method was left out.
    game.setHostMethodMissing("showSplash");
    game.restart();
    EXPECT_FALSE(game.hasHostCall("showSplash"));
    EXPECT_TRUE(game.hasHostCall("setBannerY"));

    game.restoreHostMethod("showSplash");
    game.restart();
    // The log was not cleared after the start without the method, so a count of exactly 1 also
    // confirms that the earlier start logged nothing.
    EXPECT_EQ(game.countHostCalls("showSplash"), 1);
}

TEST(GameHarness, StepsFramesAndFindsNodesByPath) {
    GameHarness game;
    const uint64_t before = game.getFrameCount();
    game.stepSeconds(0.5);
    // Half a second is 30 frames, which fixes the harness at 60 frames a second. The frame numbers
    // in other tests depend on this rate.
    EXPECT_EQ(game.getFrameCount() - before, 30u);

    EXPECT_EQ(game.findNode("no_such_node"), nullptr);
    EXPECT_FALSE(game.tapNode("no_such_node"));
    fw::Node* strip = game.findNode("banner_bg");
    ASSERT_NE(strip, nullptr);
    // The strip hangs from the top edge across the whole window.
    const std::optional<fw::Vec2> centre = game.getNodeCenter("banner_bg");
    ASSERT_TRUE(centre.has_value());
    // 384 is half the default width of 768.
    EXPECT_NEAR(centre->x, 384.0f, 0.5f);
    EXPECT_GT(centre->y, 1024.0f - 65.0f);
    EXPECT_EQ(GameNatives::getNodeWindowCenter("banner_bg")->y, centre->y);

    // Background stops the frame loop, foreground restarts it.
    game.background();
    const uint64_t paused = game.getFrameCount();
    game.stepFrames(3);
    // Steps asked for in the background are dropped and not saved up, so the count goes on from
    // the same value afterwards.
    EXPECT_EQ(game.getFrameCount(), paused);
    game.foreground();
    game.stepFrames(3);
    EXPECT_EQ(game.getFrameCount(), paused + 3);

    EXPECT_NE(game.dumpScene().find("\"banner_bg\""), std::string::npos);
}

// The natives class, the harness and the host's scripts share one path rule (fw::inspect::NodePath).
TEST(GameHarness, InspectionNativesAndTheHarnessAgreeOnEveryPath) {
    GameHarness game(fw::Size(768.0f, 1024.0f), Consent::NotYet);
    game.stepSeconds(0.6);
    // Paths with an empty step are refused: the empty path, a leading or trailing slash and a
    // double slash. A step that matches nothing fails the whole path, whether it comes first or
    // last.
    const struct {
        const char* path;
        bool found;
    } cases[] = {
        {"di/agree", true},
        {":YinSiView/di/agree", true},
        {"banner_bg", true},
        {"", false},
        {"/di/agree", false},
        {"di/agree/", false},
        {"di//agree", false},
        {"di/nothing_here", false},
        {"nothing_here/agree", false},
        {":YinSiView/di#-5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("path \"") + c.path + "\"");
        fw::Node* node = game.findNode(c.path);
        EXPECT_EQ(node != nullptr, c.found);
        const std::optional<fw::Vec2> centre = GameNatives::getNodeWindowCenter(c.path);
        ASSERT_EQ(centre.has_value(), c.found);
        EXPECT_EQ(GameNatives::getNodeVisibility(c.path) == NodeVisibility::Missing, !c.found);
        // Rows that are meant to find nothing end here, as there are no centres to compare.
        if (!node || !centre) continue;
        const fw::Vec2 expected = GameHarness::getWorldCenter(*node);
        EXPECT_EQ(centre->x, expected.x);
        EXPECT_EQ(centre->y, expected.y);
    }
    EXPECT_EQ(GameNatives::getNodeVisibility("di/agree"), NodeVisibility::Shown);
    // A hidden node is still found and has a centre; Hidden and Missing are different answers.
    EXPECT_EQ(GameNatives::getNodeVisibility("banner_bg"), NodeVisibility::Hidden);
}

TEST(GameHarness, ReadsTheRenderedFrame) {
    GameHarness game(fw::Size(120.0f, 200.0f));
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    // Before the first rendered frame there are no pixels to read, and the call says so by
    // returning false.
    EXPECT_FALSE(GameNatives::readPixels(rgba, width, height));
    game.render();
    ASSERT_TRUE(GameNatives::readPixels(rgba, width, height));
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 200);
    // Four bytes a pixel with no padding between rows: 120 * 200 * 4 = 96000.
    EXPECT_EQ(rgba.size(), 120u * 200u * 4u);
}
