/*
 * Compares rendered frames pixel by pixel, in two parameterised suites over scene and size. In the
 * first, one FrameScript drives both the project's renderer and a pixman peer, and their frames
 * are compared byte by byte after each step. In the second, a GL backend is put into the harness's
 * renderer, and a separate software renderer draws the same scene tree again after each step. Both
 * suites depend on the two sides standing at the same frame when they are compared.
 */
#include "FrameScenes.h"

#include "fw/director/Director.h"
#include "fw/render/EglContext.h"
#include "fw/render/GlBackend.h"
#include "fw/render/Renderer.h"
#include "fw/scene/Scene.h"
#include "fw/scene/SceneRendering.h"
#include "fw/testing/FrameComparison.h"
#include "fw/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct PeerCase {
    bench::FrameScene scene;
    int width, height;
};

// Both suites name their cases by this, and googletest refuses duplicate names within a suite, so
// a scene and size pair may be listed only once in each.
std::string caseName(const ::testing::TestParamInfo<PeerCase>& info) {
    return bench::sceneName(info.param.scene) + "_" + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
}

class FramePeers : public ::testing::TestWithParam<PeerCase> {};

// Both build their transforms their own way (the nodes in float, the peer in double) and rasterise turned
// edges differently (exact centres against pixman's one-bit sampling), so a few levels anywhere and a sliver
// of pixels along edges may differ; anything like a misplaced picture, a missing tint or a wrong opacity
// changes far more.
TEST_P(FramePeers, DrawTheSamePixels) {
    const PeerCase& c = GetParam();
    fw::testing::Harness harness{fw::Size(float(c.width), float(c.height))};
    const bench::FrameScript script(c.scene, c.width, c.height);
    bench::RendererScene rendered(harness, script);
    bench::PixmanPeer peer(script);
    const std::size_t pixels = std::size_t(c.width) * std::size_t(c.height);
    // Both sides advance once per pass; stepping just one would compare different moments of the
    // animation.
    for (int frame = 0; frame < 7; ++frame) {
        rendered.frame();
        peer.frame();
        const fw::Surface* ours = harness.director().getFrameBuffer();
        ASSERT_NE(ours, nullptr);
        const fw::Surface& theirs = peer.getTarget();
        std::size_t differing = 0;
        int worstElsewhere = 0;
        for (int y = 0; y < c.height; ++y) {
            // Each surface has its own stride, which may exceed width * 4, so the two row starts
            // are computed separately.
            const auto* a = reinterpret_cast<const uint8_t*>(ours->getPixels()) + y * ours->getStrideBytes();
            const auto* b =
                reinterpret_cast<const uint8_t*>(theirs.getPixels()) + y * theirs.getStrideBytes();
            for (int x = 0; x < c.width; ++x) {
                int worst = 0;
                // A pixel counts by its worst channel: bytes 10 and 14 differ by 4 and make it a
                // differing pixel, while 10 and 13 do not. The casts to int let the difference go
                // below zero before abs.
                for (int k = 0; k < 4; ++k)
                    worst = std::max(worst, std::abs(int(a[4 * x + k]) - int(b[4 * x + k])));
                if (worst > 3)
                    ++differing;
                else
                    worstElsewhere = std::max(worstElsewhere, worst);
            }
        }
        // At 768 x 1024 there are 786432 pixels and the limit is 2359.296, so 2359 differing
        // pixels pass and 2360 fail. A failed EXPECT still lets the later frames run.
        EXPECT_LT(double(differing), 0.003 * double(pixels)) << "frame " << frame;
        if (frame == 6)
            std::printf("%s %dx%d: %zu of %zu pixels differ by more than 3 levels\n",
                        bench::sceneName(c.scene).c_str(), c.width, c.height, differing, pixels);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, FramePeers,
    ::testing::Values(
        PeerCase{bench::FrameScene::Default, 1080, 1920}, PeerCase{bench::FrameScene::Default, 768, 1024},
        PeerCase{bench::FrameScene::Drift, 1080, 1920}, PeerCase{bench::FrameScene::DriftRotate, 768, 1024},
        PeerCase{bench::FrameScene::DriftRotate, 1080, 1920}, PeerCase{bench::FrameScene::Scroll, 1080, 1920},
        PeerCase{bench::FrameScene::Scroll, 768, 1024}, PeerCase{bench::FrameScene::Tinted, 1080, 1920},
        PeerCase{bench::FrameScene::Tinted, 768, 1024}, PeerCase{bench::FrameScene::Painted, 1080, 1920},
        PeerCase{bench::FrameScene::Painted, 768, 1024}, PeerCase{bench::FrameScene::Drift, 768, 1024},
        PeerCase{bench::FrameScene::Crowd, 768, 1024}),
    caseName);

class GlFramePeers : public ::testing::TestWithParam<PeerCase> {};

// The GL backend (Mesa through EGL) draws every frame of the scene as the software renderer does, within the
// frame tolerance; four frames, so that the painted picture changes once.
TEST_P(GlFramePeers, DrawWhatSoftwareDraws) {
    const PeerCase& c = GetParam();
    std::string error;
    // Declared before the harness, so it is destroyed after it: the harness's renderer must not
    // outlive the GL context its backend works in.
    std::unique_ptr<fw::EglContext> context = fw::EglContext::createHeadless(error);
    ASSERT_TRUE(context) << "no GL ES context through EGL (" << error << "); scripts/bootstrap installs Mesa";
    fw::testing::Harness harness{fw::Size(float(c.width), float(c.height))};
    fw::Renderer& renderer = harness.director().getRenderer();
    // Set before the first frame, so that every frame compared comes from GL.
    renderer.setBackend(fw::GlBackend::create(fw::GlBackend::FrameTarget::Offscreen));
    ASSERT_NE(renderer.getBackend(), nullptr);
    const bench::FrameScript script(c.scene, c.width, c.height);
    bench::RendererScene rendered(harness, script);
    fw::Renderer software;
    fw::Surface expected(c.width, c.height);
    int worst = 0;
    std::size_t far = 0;
    for (int frame = 0; frame < 4; ++frame) {
        rendered.frame();
        // rendered.frame() has to come first: it moves the scene on, and this draws the state it
        // left, so both pictures show the same moment.
        fw::renderFrame(software, *harness.scene(), expected);
        const fw::Surface* drawn = harness.director().getFrameBuffer();
        ASSERT_NE(drawn, nullptr);
        const fw::testing::FrameDifference difference = fw::testing::compareFrames(*drawn, expected);
        EXPECT_TRUE(difference.isWithinTolerance()) << "frame " << frame << ": " << difference.describe();
        worst = std::max(worst, difference.worst);
        far = std::max(far, difference.far);
    }
    std::printf("%s %dx%d GL against software: worst %d, at most %zu pixels beyond %d\n",
                bench::sceneName(c.scene).c_str(), c.width, c.height, worst, far, fw::testing::kCloseLevels);
    // Takes the backend out while the context still exists.
    renderer.setBackend(nullptr);
}

// Three sizes times six scenes give 18 cases; Crowd is not among them.
std::vector<PeerCase> everySceneAtEverySize() {
    std::vector<PeerCase> cases;
    for (const auto& [width, height] : {std::pair{768, 1024}, std::pair{1080, 1920}, std::pair{1080, 2340}})
        for (bench::FrameScene scene :
             {bench::FrameScene::Default, bench::FrameScene::Drift, bench::FrameScene::DriftRotate,
              bench::FrameScene::Scroll, bench::FrameScene::Tinted, bench::FrameScene::Painted})
            cases.push_back(PeerCase{scene, width, height});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Scenes, GlFramePeers, ::testing::ValuesIn(everySceneAtEverySize()), caseName);

} // namespace
