// One tick of the painting engine during a fast swipe on a 512 × 512 picture: the finger moves 200 px in the
// tick (a press and three samples), radius 50, with the new texture the sprite gets.
// BM_PaintTickCopy: the copy rule with line filling (every pixel of the band once); BM_PaintTickClear: the
// clear rule without line filling (three dabs, each applied in turn). References measured in the same run:
// BM_PaintTickLiteral paints the copy tick's stamps by the per-pixel loop as first written (bounds test,
// offset, rule, per pixel) and makes the texture from the RGBA picture; BM_PaintTickMemcpy copies the bytes
// that the copy tick touches (the band's pixels, then the picture rows they lie in, which are all the texture
// takes).

#include "fw/base/AutoreleasePool.h"
#include "fw/base/RefPtr.h"
#include "fw/image/Image.h"
#include "fw/image/Texture.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/Harness.h"
#include "fw/testing/TemporaryDirectory.h"
#include "painting/ZelkDrawManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using fw::RefPtr;

constexpr int kSide = 512;
constexpr int kRadius = 50;

// A face-paint layer: an opaque oval with soft edges on a transparent picture, tinted by `tint`.
RefPtr<fw::Image> makeLayer(int tint) {
    RefPtr<fw::Image> image = fw::Image::create();
    image->initWithSize(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double dx = (x - kSide / 2.0) / (kSide * 0.45), dy = (y - kSide / 2.0) / (kSide * 0.48);
            const double edge = std::sqrt(dx * dx + dy * dy);
            const double alpha = edge < 0.95 ? 1.0 : (edge > 1.0 ? 0.0 : (1.0 - edge) / 0.05);
            uint8_t* p = image->getData() + (std::size_t(y) * kSide + std::size_t(x)) * 4;
            p[0] = uint8_t((x * 3 + tint) & 0xff);
            p[1] = uint8_t((y * 5 + tint) & 0xff);
            p[2] = uint8_t(((x ^ y) + tint) & 0xff);
            p[3] = uint8_t(std::lround(alpha * 255));
        }
    }
    return image;
}

// The harness, the two pictures on disk and the face sprite the strokes paint.
class PaintBench {
public:
    explicit PaintBench(DRAWTYPE type) : m_harness(fw::Size(768, 1024)) {
        m_work = (m_folder.path() / "work.png").string();
        m_target = (m_folder.path() / "target.png").string();
        makeLayer(0)->saveToPNG(m_work);
        makeLayer(90)->saveToPNG(m_target);
        m_face = fw::Sprite::create(m_work);
        m_face->setAnchorPoint(fw::Vec2(0, 0));
        m_harness.scene()->addChild(m_face);
        m_engine = ZelkDrawManager::getInstance();
        m_engine->onAddDrawImage(m_face, m_work, m_target, type, kRadius, type == DRAW_COPY);
    }

    // The press and the samples of one tick, 200 px of a slightly rising swipe across the middle.
    void queueSwipe(int samples) const {
        const fw::Vec2 from(156, 240);
        const fw::Vec2 travel(200, 30);
        m_engine->onDrawBegan(from);
        for (int i = 1; i <= samples; ++i)
            m_engine->onDrawMoved(from + travel * (float(i) / float(samples)));
    }

    [[nodiscard]] ZelkDrawManager* engine() const { return m_engine; }
    [[nodiscard]] fw::Sprite* face() const { return m_face; }

private:
    fw::testing::Harness m_harness;
    fw::testing::TemporaryDirectory m_folder{"glimmerova-bench-paint"};
    std::string m_work;
    std::string m_target;
    fw::Sprite* m_face = nullptr;
    ZelkDrawManager* m_engine = nullptr;
};

void BM_PaintTickCopy(benchmark::State& state) {
    PaintBench bench(DRAW_COPY);
    for (auto _ : state) {
        bench.queueSwipe(3);
        bench.engine()->update(0.05f);
        // The end of the frame, which lets the replaced texture go.
        fw::AutoreleasePool::getInstance().drain();
    }
}
BENCHMARK(BM_PaintTickCopy);

void BM_PaintTickClear(benchmark::State& state) {
    PaintBench bench(DRAW_CLEAR);
    for (auto _ : state) {
        bench.queueSwipe(2);
        bench.engine()->update(0.05f);
        fw::AutoreleasePool::getInstance().drain();
    }
}
BENCHMARK(BM_PaintTickClear);

// The stamps of the copy tick, as the engine queues them.
std::vector<DrawRect> copyTickStamps(const PaintBench& bench) {
    bench.queueSwipe(3);
    std::vector<DrawRect> stamps = bench.engine()->getPendingRects();
    bench.engine()->update(0.05f);
    return stamps;
}

void BM_PaintTickLiteral(benchmark::State& state) {
    PaintBench bench(DRAW_COPY);
    const std::vector<DrawRect> stamps = copyTickStamps(bench);
    fw::Image& working = *bench.engine()->getInitImage();
    const fw::Image& target = *bench.engine()->getDrawImage();
    const int w = working.getWidth();
    const int h = working.getHeight();
    const int r = kRadius;
    for (auto _ : state) {
        bool dirty = false;
        for (const DrawRect& rect : stamps) {
            for (int x = rect.minX; x <= rect.maxX; ++x) {
                for (int y = rect.minY; y <= rect.maxY; ++y) {
                    if (x < 0 || x > w || y < 0 || y > h) continue;
                    const int dx = x - rect.centerX;
                    const int dy = y - rect.centerY;
                    if (rect.circular && dx * dx + dy * dy >= r * r) continue;
                    const std::size_t i = (std::size_t(x) + std::size_t(w) * std::size_t(h - y)) * 4;
                    if (i >= working.getDataLen()) continue;
                    for (std::size_t k = i; k < i + 4; ++k)
                        working.getData()[k] = target.getData()[k];
                    dirty = true;
                }
            }
        }
        if (dirty) bench.face()->setTexture(fw::Texture::createWithImage(working));
        fw::AutoreleasePool::getInstance().drain();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintTickLiteral);

void BM_PaintTickMemcpy(benchmark::State& state) {
    PaintBench bench(DRAW_COPY);
    const std::vector<DrawRect> stamps = copyTickStamps(bench);
    // The pixels of the band: the union of the stamps inside the picture.
    std::vector<uint8_t> covered(std::size_t(kSide) * kSide, 0);
    for (const DrawRect& rect : stamps)
        for (int x = std::max(rect.minX, 0); x <= std::min(rect.maxX, kSide - 1); ++x)
            for (int y = std::max(rect.minY, 1); y <= std::min(rect.maxY, kSide); ++y) {
                const int dx = x - rect.centerX, dy = y - rect.centerY;
                if (!rect.circular || dx * dx + dy * dy < kRadius * kRadius)
                    covered[std::size_t(kSide - y) * kSide + std::size_t(x)] = 1;
            }
    std::size_t bandPixels = 0, bandRows = 0;
    for (int row = 0; row < kSide; ++row) {
        std::size_t inRow = 0;
        for (int x = 0; x < kSide; ++x)
            inRow += covered[std::size_t(row) * kSide + std::size_t(x)];
        bandPixels += inRow;
        bandRows += inRow > 0;
    }
    const std::vector<uint8_t> band(bandPixels * 4, 7);
    std::vector<uint8_t> bandCopy(band.size());
    const std::vector<uint8_t> picture(bandRows * kSide * 4, 9);
    std::vector<uint8_t> texture(picture.size());
    for (auto _ : state) {
        std::memcpy(bandCopy.data(), band.data(), band.size());
        std::memcpy(texture.data(), picture.data(), picture.size());
        benchmark::ClobberMemory();
    }
    state.counters["band_pixels"] = double(bandPixels);
    state.counters["band_rows"] = double(bandRows);
}
BENCHMARK(BM_PaintTickMemcpy);

} // namespace
