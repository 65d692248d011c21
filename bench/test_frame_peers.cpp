/*
 * Renders each scene twice from one shared script, once by the harness's director and once by the
 * pixman peer, and compares the two frame buffers pixel by pixel. Both sides advance exactly one
 * frame per turn of the loop, so a comparison pairs the same moment of the script. Each of the
 * seven frames must pass on its own, so a drift that only builds up over time is seen too.
 */
#include "FrameScenes.h"

#include "fw/director/Director.h"
#include "fw/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct PeerCase {
    bench::FrameScene scene;
    int width, height;
};

// Test names may hold only letters, digits and underscores and must be unique within the suite, so
// the size is part of the name: a 768 by 1024 case ends in "_768x1024".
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
    for (int frame = 0; frame < 7; ++frame) {
        rendered.frame();
        peer.frame();
        const fw::Surface* ours = harness.director().getFrameBuffer();
        // The assertion ends the test here, because the rows below are read through this pointer.
        ASSERT_NE(ours, nullptr);
        const fw::Surface& theirs = peer.getTarget();
        std::size_t differing = 0;
        int worstElsewhere = 0;
        for (int y = 0; y < c.height; ++y) {
            // Rows are found by each surface's own stride, which need not be the width times 4 nor
            // the same on both sides.
            const auto* a = reinterpret_cast<const uint8_t*>(ours->getPixels()) + y * ours->getStrideBytes();
            const auto* b = reinterpret_cast<const uint8_t*>(theirs.getPixels()) + y * theirs.getStrideBytes();
            for (int x = 0; x < c.width; ++x) {
                // A pixel counts by its worst channel, not by the sum: differences of 2, 3, 1 and
                // 0 give 3 and pass, while a single 4 makes it differ.
                int worst = 0;
                for (int k = 0; k < 4; ++k)
                    worst = std::max(worst, std::abs(int(a[4 * x + k]) - int(b[4 * x + k])));
                if (worst > 3)
                    ++differing;
                else
                    worstElsewhere = std::max(worstElsewhere, worst);
            }
        }
        // The limit scales with the picture: of the 786432 pixels at 768 by 1024, at most 2359 may
        // differ.
        EXPECT_LT(double(differing), 0.003 * double(pixels)) << "frame " << frame;
        if (frame == 6)
            std::printf("%s %dx%d: %zu of %zu pixels differ by more than 3 levels\n",
                        bench::sceneName(c.scene).c_str(), c.width, c.height, differing, pixels);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, FramePeers,
    ::testing::Values(PeerCase{bench::FrameScene::Default, 1080, 1920}, PeerCase{bench::FrameScene::Default, 768, 1024},
                      PeerCase{bench::FrameScene::Drift, 1080, 1920}, PeerCase{bench::FrameScene::DriftRotate, 768, 1024},
                      PeerCase{bench::FrameScene::DriftRotate, 1080, 1920}, PeerCase{bench::FrameScene::Scroll, 1080, 1920},
                      PeerCase{bench::FrameScene::Scroll, 768, 1024}, PeerCase{bench::FrameScene::Tinted, 1080, 1920},
                      PeerCase{bench::FrameScene::Tinted, 768, 1024}, PeerCase{bench::FrameScene::Painted, 1080, 1920},
                      PeerCase{bench::FrameScene::Painted, 768, 1024}, PeerCase{bench::FrameScene::Drift, 768, 1024}),
    caseName);

} // namespace
