// Writing a 1080 × 1920 screenshot as the screenshot frame's background write does it (the picture's
// premultiplied pixels made straight, encoded, written under a temporary name and renamed), with the game's
// settings (BM_ScreenshotWrite: level 1, the Sub filter) and with libpng's defaults (level 6, every filter
// tried per row: BM_ScreenshotWriteDefaultLevel, the reference). BM_ScreenshotWrite also times a
// default-level write in each iteration and reports `to_default`, its own time over that one's, and `MB`,
// the file's size, so that speed is not bought with a file too large to hand over.
// The picture is a frame of the default bench scene (bench/FrameScenes.h), drawn by our renderer.

#include "FrameScenes.h"

#include "fw/director/Director.h"
#include "fw/image/PngEncoder.h"
#include "fw/image/Premultiply.h"
#include "fw/render/Surface.h"
#include "fw/testing/Harness.h"
#include "fw/testing/TemporaryDirectory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// The premultiplied pixels of one frame, rows packed.
std::vector<uint32_t> screenshotPixels() {
    fw::testing::Harness harness{fw::Size(float(kWidth), float(kHeight))};
    const bench::FrameScript script(bench::FrameScene::Default, kWidth, kHeight);
    bench::RendererScene frames(harness, script);
    harness.render();
    for (int i = 0; i < 3; ++i)
        frames.frame();
    const fw::Surface& frame = *harness.director().getFrameBuffer();
    std::vector<uint32_t> pixels(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(pixels.data() + std::size_t(y) * kWidth,
                    reinterpret_cast<const uint8_t*>(frame.getPixels()) +
                        std::size_t(y) * frame.getStrideBytes(),
                    std::size_t(kWidth) * 4);
    return pixels;
}

const std::vector<uint32_t>& screenshot() {
    static const std::vector<uint32_t> pixels = screenshotPixels();
    return pixels;
}

bool writeScreenshot(const std::string& path, const fw::PngOptions& options) {
    const std::vector<uint32_t>& pixels = screenshot();
    std::vector<uint8_t> rgba(pixels.size() * 4);
    fw::unpremultiplyRow(pixels.data(), rgba.data(), pixels.size());
    return fw::writePngFile(path, rgba.data(), kWidth, kHeight, options);
}

double secondsOf(const std::string& path, const fw::PngOptions& options, bool& ok) {
    const auto start = std::chrono::steady_clock::now();
    ok = writeScreenshot(path, options) && ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ScreenshotWrite(benchmark::State& state) {
    fw::testing::TemporaryDirectory folder("glimmerova-bench-shot");
    const std::string path = folder.file("shot.png");
    screenshot();
    double ours = 0, standard = 0;
    bool ok = true;
    for (auto _ : state) {
        const double seconds = secondsOf(path, fw::PngOptions::fast(), ok);
        state.SetIterationTime(seconds);
        ours += seconds;
        standard += secondsOf(path + ".default", fw::PngOptions::standard(), ok);
    }
    if (!ok) state.SkipWithError("the screenshot could not be written");
    state.counters["to_default"] = standard > 0 ? ours / standard : 0;
    state.counters["MB"] = double(std::filesystem::file_size(path)) / (1 << 20);
}
BENCHMARK(BM_ScreenshotWrite)
    ->Name("BM_ScreenshotWrite/1080x1920")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ScreenshotWriteDefaultLevel(benchmark::State& state) {
    fw::testing::TemporaryDirectory folder("glimmerova-bench-shot");
    const std::string path = folder.file("shot.png");
    screenshot();
    bool ok = true;
    for (auto _ : state)
        ok = writeScreenshot(path, fw::PngOptions::standard()) && ok;
    if (!ok) state.SkipWithError("the screenshot could not be written");
    state.counters["MB"] = double(std::filesystem::file_size(path)) / (1 << 20);
}
BENCHMARK(BM_ScreenshotWriteDefaultLevel)
    ->Name("BM_ScreenshotWriteDefaultLevel/1080x1920")
    ->Unit(benchmark::kMillisecond);

} // namespace
