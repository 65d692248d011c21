/*
 * Runs the game on a real GL ES context over an off-screen EGL surface and checks that losing the
 * surface costs neither pictures nor game state. The fixture owns the context and the game, and
 * its helper plays to a dress-up scene that holds a painted texture and a saved face. The test
 * then takes the surface away twice and compares frames read through GameNatives, first with the
 * frame from before the loss and then with a fresh software rendering of the same scene. Each
 * context has to be made before surfaceCreated is called and dropped only after surfaceLost.
 */
#include "bridge/GameNatives.h"
#include "frame/ZelkData.h"
#include "frame/ZelkMainLayer.h"
#include "frame/ZelkScreenManager.h"
#include "fw/director/Director.h"
#include "fw/render/EglContext.h"
#include "fw/render/Renderer.h"
#include "fw/render/Surface.h"
#include "fw/scene/RenderTexture.h"
#include "fw/scene/Scene.h"
#include "fw/scene/SceneRendering.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/FrameComparison.h"
#include "rewards/CollectionManager.h"
#include "rewards/TrophyManager.h"
#include "support/GameHarness.h"
#include "wardrobe/MakeUpToolView.h"
#include "wardrobe/MakeUpView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 768, kHeight = 1024;

// A failed context is recorded as a test failure but does not stop the test, and the result is
// then null. Callers therefore assert on it before going on.
std::unique_ptr<fw::EglContext> surfaceContext() {
    std::string error;
    std::unique_ptr<fw::EglContext> context = fw::EglContext::createWithSurface(kWidth, kHeight, error);
    if (!context)
        ADD_FAILURE() << "no GL ES context on an EGL pbuffer (" << error
                      << "); scripts/bootstrap installs Mesa";
    return context;
}

// The checks here do not end the function, so it carries on even when the read fails or the size
// is wrong. The final resize always gives 768 * 1024 * 4 = 3145728 bytes, which keeps compare
// within the buffer.
std::vector<uint8_t> readFrame() {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    EXPECT_TRUE(GameNatives::readPixels(rgba, width, height));
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    rgba.resize(std::size_t(kWidth) * kHeight * 4);
    return rgba;
}

// The running scene as the software renderer draws it now, straight RGBA.
std::vector<uint8_t> softwareFrame() {
    fw::Renderer software;
    fw::Surface target(kWidth, kHeight);
    fw::renderFrame(software, *fw::Director::getInstance().getRunningScene(), target);
    std::vector<uint8_t> rgba;
    target.readRGBA(rgba);
    return rgba;
}

fw::testing::FrameDifference compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // Both buffers hold rows without padding, so a row is 768 * 4 = 3072 bytes. Neither length is
    // checked here; the callers must pass full frames.
    return fw::testing::comparePixels(a.data(), kWidth * 4, b.data(), kWidth * 4, kWidth, kHeight);
}

// Make-up with a pencil stroke, the face saved on leaving, then the dress-up step that shows it; drawn on the
// host's GL surface (an EGL pbuffer).
class GlSurface : public ::testing::Test {
protected:
    void SetUp() override {
        // The context is made by a member initialiser, before SetUp, so this is the first place
        // where a missing one can stop the test.
        ASSERT_TRUE(context);
        ASSERT_TRUE(GameNatives::surfaceCreated(kWidth, kHeight));
        game.render();
        game.stepSeconds(3.0);
    }

    void makeUpAndDressUp() {
        for (COLLECT_TYPE& card : CollectionManager::getInstance()->getCollectList())
            card.found = true;
        ZelkScreenManager::getInstance()->changeScene(SCENE_MAKE_UP, false);
        game.stepSeconds(1.2);
        auto* view = dynamic_cast<MakeUpView*>(ZelkMainLayer::getInstance()->getUINode());
        ASSERT_NE(view, nullptr);
        MakeUpToolView* bar = view->getToolView();
        // The page number is set before onInitPage builds the page, and the pencil looked up below
        // belongs to that page.
        bar->setCurrentPage(2);
        bar->onInitPage(true);
        game.stepSeconds(0.3);
        fw::Node* pencil =
            bar->getUINode()->getChildByName("tool")->getChildByName("tool2")->getChildByName("meimao3");
        fw::Node* face = view->getUINode()->getChildByName("face");
        auto* brows = dynamic_cast<fw::Sprite*>(face->getChildByName("meimao"));
        ASSERT_NE(pencil, nullptr);
        ASSERT_NE(brows, nullptr);
        // The pointer is kept for comparison only: painting gives the brows another texture, so a
        // changed pointer proves that the stroke landed.
        const fw::Texture* bare = brows->getTexture();
        const fw::Vec2 centre = GameHarness::getWorldCenter(*face);
        // The first drag carries the pencil to a point 100 left of the face's centre and 40 above
        // it. The second starts at that same point and sweeps 200 across to the other side.
        game.drag(GameHarness::getWorldCenter(*pencil), centre + fw::Vec2(-100, 40), 30);
        game.drag(centre + fw::Vec2(-100, 40), centre + fw::Vec2(100, 40), 20);
        game.stepSeconds(0.5);
        EXPECT_NE(brows->getTexture(), bare) << "the pencil stroke painted the brows";
        TrophyManager::getInstance()->setIsNewTrophy(false);
        ZelkScreenManager::getInstance()->changeScene(SCENE_DRESS_UP, false);
        game.stepSeconds(1.5);
        // The direct change has removed the make-up view by now, so the face must have been saved
        // on the way out.
        ASSERT_NE(ZelkData::getInstance()->getSaveFace(), nullptr)
            << "leaving the make-up step saved the face";
    }

    // Members are built in this order and destroyed in reverse, so the context exists before the
    // game boots and outlives it.
    std::unique_ptr<fw::EglContext> context = surfaceContext();
    GameHarness game{fw::Size(kWidth, kHeight)};
};

// After make-up (a painted layer, a saved face) the surface and its context go: frames then draw nothing and
// the game runs on; a new surface shows the same frame as before the loss, every picture made again from
// memory, and the next frames match the software renderer's.
TEST_F(GlSurface, ALostSurfaceComesBackWithNothingLost) {
    makeUpAndDressUp();
    game.stepFrames(1);
    const std::vector<uint8_t> before = readFrame();
    EXPECT_TRUE(compare(before, softwareFrame()).isWithinTolerance())
        << compare(before, softwareFrame()).describe();

    // The game is told first, while the context still exists, and only then is the context
    // destroyed.
    GameNatives::surfaceLost();
    context.reset();
    game.render();
    // With no surface, readPixels still returns the last frame drawn, so a difference of 0 means
    // that render left it untouched.
    EXPECT_EQ(compare(readFrame(), before).worst, 0) << "a frame without a surface draws nothing";
    context = surfaceContext();
    ASSERT_TRUE(context);
    ASSERT_TRUE(GameNatives::surfaceCreated(kWidth, kHeight));
    game.render();
    const fw::testing::FrameDifference again = compare(readFrame(), before);
    // An exact match is asked for here, because the same renderer draws the same scene. Against
    // the software renderer a tolerance is used.
    EXPECT_EQ(again.worst, 0) << "the same frame on the new surface: " << again.describe();

    GameNatives::surfaceLost();
    context.reset();
    // This second loss lets game time run on, unlike the first. The picture may change meanwhile,
    // so the last check compares with a new software frame and not with the one kept in before.
    const uint64_t frames = fw::Director::getInstance().getTotalFrames();
    game.stepFrames(3);
    EXPECT_EQ(fw::Director::getInstance().getTotalFrames(), frames + 3)
        << "the game runs on without a surface";
    context = surfaceContext();
    ASSERT_TRUE(context);
    ASSERT_TRUE(GameNatives::surfaceCreated(kWidth, kHeight));
    game.stepFrames(1);
    const fw::testing::FrameDifference after = compare(readFrame(), softwareFrame());
    std::printf("dress-up on the GL surface after a loss against software: %s\n", after.describe().c_str());
    EXPECT_TRUE(after.isWithinTolerance()) << after.describe();
}

} // namespace
