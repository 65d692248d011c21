// Frames of scenes shaped like the game's (bench/FrameScenes.h): each drawn through the scene graph and our
// renderer (<name>/<size>), composited straight with pixman every frame by the same rules
// (<name>DirectPixman/<size>), and the copy of one frame (BM_FrameMemcpy/<size>, the physical reference).

#include "FrameScenes.h"

#include "fw/director/Director.h"
#include "fw/render/Renderer.h"
#include "fw/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The harness and script are declared before the scene that refers to them, so they are destroyed
// after it.
void frameThroughRenderer(benchmark::State& state, bench::FrameScene scene, int width, int height) {
    fw::testing::Harness harness{fw::Size(float(width), float(height))};
    const bench::FrameScript script(scene, width, height);
    bench::RendererScene frames(harness, script);
    // Five frames run untimed, so the measurements start at frame 5 of the script, after the first
    // draws.
    for (int i = 0; i < 5; ++i)
        frames.frame();
    std::size_t redrawn = 0, resampled = 0;
    fw::Renderer& renderer = harness.director().getRenderer();
    for (auto _ : state) {
        frames.frame();
        redrawn += renderer.getLastFrameStats().redrawnPixels;
        resampled += renderer.getLastFrameStats().resampledPictures;
    }
    // At least 1, so the averages below never divide by zero.
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    // The mean share of the window redrawn in a frame: at 768 x 1024, 393216 pixels a frame would
    // give 0.5.
    state.counters["redrawn_share"] = double(redrawn) / iterations / (double(width) * double(height));
    state.counters["resampled"] = double(resampled) / iterations;
    // Read once after the loop, so it is the final cache size in units of 2^20 bytes, not a mean.
    state.counters["cache_MB"] = double(renderer.getCacheBytes()) / (1 << 20);
}

void frameDirectPixman(benchmark::State& state, bench::FrameScene scene, int width, int height) {
    const bench::FrameScript script(scene, width, height);
    bench::PixmanPeer peer(script);
    for (auto _ : state) {
        peer.frame();
        // Passing the pixels out and clobbering memory keeps the compiler from dropping work whose
        // result is not read.
        benchmark::DoNotOptimize(peer.getTarget().getPixels());
        benchmark::ClobberMemory();
    }
}

void frameMemcpy(benchmark::State& state, int width, int height) {
    // Filling the source writes its memory before timing starts. Each element is one four-byte
    // pixel, the size the copy below multiplies by.
    std::vector<uint32_t> from(std::size_t(width) * std::size_t(height), 0xFF336699u);
    std::vector<uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// The initialiser runs before main and exists for its side effect; the value only gives it a
// variable to initialise. Two sizes with six scenes drawn two ways, plus one copy each, register 2
// * (6 * 2 + 1) = 26 benchmarks.
const bool g_registered = [] {
    const std::pair<int, int> sizes[] = {{1080, 1920}, {768, 1024}};
    const bench::FrameScene scenes[] = {bench::FrameScene::Default,     bench::FrameScene::Drift,
                                        bench::FrameScene::DriftRotate, bench::FrameScene::Scroll,
                                        bench::FrameScene::Tinted,      bench::FrameScene::Painted};
    for (auto [w, h] : sizes) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        for (bench::FrameScene scene : scenes) {
            const std::string name = bench::sceneName(scene);
            benchmark::RegisterBenchmark((name + "/" + size).c_str(), frameThroughRenderer, scene, w, h)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((name + "DirectPixman/" + size).c_str(), frameDirectPixman, scene, w,
                                         h)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(("BM_FrameMemcpy/" + size).c_str(), frameMemcpy, w, h)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
