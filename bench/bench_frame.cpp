// Frames of scenes shaped like the game's (bench/FrameScenes.h): each drawn through the scene graph and our
// renderer (<name>/<size>), composited straight with pixman every frame by the same rules
// (<name>DirectPixman/<size>), drawn by the GL ES backend on Mesa (<name>Gl/<size>: the CPU time to build
// and submit a frame, with draw calls, bytes uploaded and state changes per frame; the GPU's own time is not
// measured), and the copy of one frame (BM_FrameMemcpy/<size>, the physical reference).
// GLIMMEROVA_VECTOR_WIDTH=narrow|wide|widest chooses the kernels (default: the widest the core has), so that
// the 256-bit kernels can be measured on a core that has wider ones.

#include "FrameScenes.h"

#include "fw/director/Director.h"
#include "fw/render/Avx2Kernels.h"
#include "fw/render/EglContext.h"
#include "fw/render/GlBackend.h"
#include "fw/render/Renderer.h"
#include "fw/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void frameThroughRenderer(benchmark::State& state, bench::FrameScene scene, int width, int height) {
    fw::testing::Harness harness{fw::Size(float(width), float(height))};
    const bench::FrameScript script(scene, width, height);
    bench::RendererScene frames(harness, script);
    for (int i = 0; i < 5; ++i)
        frames.frame();
    std::size_t redrawn = 0, resampled = 0;
    fw::Renderer& renderer = harness.director().getRenderer();
    for (auto _ : state) {
        frames.frame();
        redrawn += renderer.getLastFrameStats().redrawnPixels;
        resampled += renderer.getLastFrameStats().resampledPictures;
    }
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["redrawn_share"] = double(redrawn) / iterations / (double(width) * double(height));
    state.counters["resampled"] = double(resampled) / iterations;
    state.counters["cache_MB"] = double(renderer.getCacheBytes()) / (1 << 20);
    state.counters["kernels"] = double(int(fw::getVectorWidth()));
}

void frameThroughGl(benchmark::State& state, bench::FrameScene scene, int width, int height) {
    std::string error;
    std::unique_ptr<fw::EglContext> context = fw::EglContext::createHeadless(error);
    if (!context) {
        state.SkipWithError(("no GL ES context: " + error).c_str());
        return;
    }
    fw::testing::Harness harness{fw::Size(float(width), float(height))};
    fw::Renderer& renderer = harness.director().getRenderer();
    renderer.setBackend(fw::GlBackend::create(fw::GlBackend::FrameTarget::Offscreen));
    auto* backend = static_cast<fw::GlBackend*>(renderer.getBackend());
    if (!backend) {
        state.SkipWithError("the GL backend did not start");
        return;
    }
    // A phone's surface swaps buffers: every frame is drawn whole.
    backend->setRedraw(fw::GlBackend::Redraw::Whole);
    const bench::FrameScript script(scene, width, height);
    bench::RendererScene frames(harness, script);
    for (int i = 0; i < 5; ++i)
        frames.frame();
    glFinish();
    std::size_t drawCalls = 0, uploaded = 0, stateChanges = 0;
    for (auto _ : state) {
        frames.frame();
        // The GPU's work is not the CPU's: it finishes outside the measured time.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
        drawCalls += backend->getLastFrameCounters().drawCalls;
        uploaded += backend->getLastFrameCounters().bytesUploaded;
        stateChanges += backend->getLastFrameCounters().stateChanges;
    }
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["draw_calls"] = double(drawCalls) / iterations;
    state.counters["uploaded_bytes"] = double(uploaded) / iterations;
    state.counters["state_changes"] = double(stateChanges) / iterations;
    renderer.setBackend(nullptr);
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

void chooseVectorWidth() {
    const char* asked = std::getenv("GLIMMEROVA_VECTOR_WIDTH");
    if (!asked || !*asked) return;
    const std::string width = asked;
    if (width == "narrow")
        fw::setVectorWidth(fw::VectorWidth::Narrow);
    else if (width == "wide")
        fw::setVectorWidth(fw::VectorWidth::Wide);
    else if (width == "widest")
        fw::setVectorWidth(fw::VectorWidth::Widest);
    else
        std::fprintf(stderr, "GLIMMEROVA_VECTOR_WIDTH=%s is not narrow, wide or widest; the widest is used\n",
                     asked);
}

const bool g_registered = [] {
    chooseVectorWidth();
    const std::pair<int, int> sizes[] = {{2160, 3840}, {1080, 1920}, {768, 1024}};
    const bench::FrameScene scenes[] = {bench::FrameScene::Default,     bench::FrameScene::Drift,
                                        bench::FrameScene::DriftRotate, bench::FrameScene::Scroll,
                                        bench::FrameScene::Tinted,      bench::FrameScene::Painted,
                                        bench::FrameScene::Crowd};
    for (auto [w, h] : sizes) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        for (bench::FrameScene scene : scenes) {
            const std::string name = bench::sceneName(scene);
            benchmark::RegisterBenchmark((name + "/" + size).c_str(), frameThroughRenderer, scene, w, h)
                ->Unit(benchmark::kMillisecond);
            // A fixed count: the GPU's unmeasured time per frame would otherwise stretch the run to minutes.
            benchmark::RegisterBenchmark((name + "Gl/" + size).c_str(), frameThroughGl, scene, w, h)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(200);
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
