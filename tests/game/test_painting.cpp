// The painting engine: stamps queued by strokes, the three rules, the bounds of the picture, line filling,
// the end of a stroke, refused strokes and the new texture of each tick.
#include "FrameTestContent.h"

#include "fw/base/AutoreleasePool.h"
#include "fw/image/Image.h"
#include "fw/image/Premultiply.h"
#include "fw/image/Texture.h"
#include "fw/image/TextureCache.h"
#include "fw/render/Avx2Kernels.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/Harness.h"
#include "fw/testing/LogCapture.h"
#include "painting/ZelkDrawManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using fw::testing::Harness;

namespace {

const char* const kWork = "paint/work.png";
const char* const kTarget = "paint/target.png";
// The size is 256 so that a column and a row can each stand for one byte value. The clear rule's
// tests rest on this to hold every pair of bytes in one picture.
constexpr int kSize = 256;

// The Part's per-pixel loop, kept literal (with x = W refused) as the reference of the fast paths.
void paintLiterally(fw::Image& working, const fw::Image& target, const std::vector<DrawRect>& rects, int r,
                    DRAWTYPE type) {
    const int w = working.getWidth();
    const int h = working.getHeight();
    // The stamps apply one after another and may overlap. Under the clear rule a pixel inside two
    // of them is moved twice, so their order and number count.
    for (const DrawRect& rect : rects) {
        for (int x = rect.minX; x <= rect.maxX; ++x) {
            for (int y = rect.minY; y <= rect.maxY; ++y) {
                // y runs from 1 at the bottom to h at the top. A larger y must go here, before h -
                // y turns negative and wraps to a huge index. y = 0 gets through and is stopped by
                // the length check below, because its row h starts exactly at the end of the data.
                if (x < 0 || x >= w || y < 0 || y > h) continue;
                const int dx = x - rect.centerX;
                const int dy = y - rect.centerY;
                // Only circular stamps look at the radius. Line strips are painted over their
                // whole rectangle, bounds included.
                if (rect.circular && dx * dx + dy * dy >= r * r) continue;
                const std::size_t i = (std::size_t(x) + std::size_t(w) * std::size_t(h - y)) * 4;
                if (i >= working.getDataLen()) continue;
                for (std::size_t k = i; k < i + 4; ++k) {
                    const uint8_t b = target.getData()[k];
                    uint8_t& a = working.getData()[k];
                    // The sum is made in single precision and cut, not rounded: from 102 towards
                    // 255 it is 61.2 + 102 = 163.2, stored as 163. Any type but the copy rule
                    // lands here, so callers may pass only the copy and clear rules.
                    a = type == DRAW_COPY ? b : static_cast<uint8_t>(0.6f * a + 0.4f * b);
                }
            }
        }
    }
}

// The literal loop paints into this picture while the engine's own still waits for its tick, so
// the two must not share pixels.
fw::RefPtr<fw::Image> copyOf(const fw::Image& image) {
    fw::RefPtr<fw::Image> copy = fw::Image::create();
    copy->initWithRawData(image.getData(), image.getWidth(), image.getHeight());
    return copy;
}

// Each test starts from a transparent working picture and an opaque white target of the same size,
// so a painted byte reads 255 under the copy rule and an untouched one 0.
class PaintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.writePicture(kWork, kSize, kSize, 0, 0, 0, 0);
        content.writePicture(kTarget, kSize, kSize, 255, 255, 255, 255);
        face = fw::Sprite::create(kWork);
        ASSERT_NE(face, nullptr);
        // The engine takes points in scene coordinates and converts them through the sprite. With
        // the anchor and position at the origin and no scaling, a point's numbers are also the
        // picture's pixel numbers.
        face->setAnchorPoint(fw::Vec2(0, 0));
        face->setPosition(0, 0);
        h.scene()->addChild(face);
        engine = ZelkDrawManager::getInstance();
        ASSERT_NE(engine, nullptr);
    }

    // Starts a stroke and checks that the engine took it. isAuto turns on the strips that join one
    // sample to the next. A failed assertion here leaves only this helper, not the test that
    // called it.
    void prepare(DRAWTYPE type, int radius, bool isAuto, const char* target = kTarget) {
        engine->onAddDrawImage(face, kWork, target, type, radius, isAuto);
        ASSERT_EQ(engine->getDrawSprite(), face);
    }

    // Byte k (0 = R) of the working pixel at (x, y), y from the bottom as the stamps count it.
    [[nodiscard]] int byteAt(int x, int y, int k = 0) const {
        // The picture is fetched on each call, so a reloaded one is seen too. Valid y are 1 to the
        // height: in a picture 256 high, y = 40 is row 216 from the top, while y = 0 would lie
        // past the data.
        const fw::Image* image = engine->getInitImage();
        return image
            ->getData()[(std::size_t(image->getHeight() - y) * std::size_t(image->getWidth()) + x) * 4 + k];
    }

    // Counts pixels whose alpha is no longer 0, which works only while the working picture started
    // out fully transparent.
    [[nodiscard]] int changedPixels() const {
        const fw::Image* image = engine->getInitImage();
        int count = 0;
        for (std::size_t i = 3; i < image->getDataLen(); i += 4)
            count += image->getData()[i] != 0;
        return count;
    }

    Harness h{fw::Size(768, 1024)};
    FrameTestContent content;
    fw::Sprite* face = nullptr;
    ZelkDrawManager* engine = nullptr;
};

// Follows one pixel through single stamps, one per tick, to pin down where cutting the fraction
// makes the clear rule stop.
TEST_F(PaintingTest, ClearingMovesFortyPercentPerStampAndSettlesShortOfTheTarget) {
    struct Case {
        uint8_t from;
        uint8_t towards;
        std::vector<int> sequence;
    };
    // Upwards the cut holds the value at 253, since 0.6 * 253 + 0.4 * 255 = 253.8 gives 253 again.
    // Downwards it helps: 0.6 * 1 = 0.6 becomes 0, so black is reached exactly.
    const Case cases[] = {
        {0, 255, {102, 163, 199, 221, 234, 242, 247, 250, 252, 253, 253, 253}},
        {255, 0, {153, 91, 54, 32, 19, 11, 6, 3, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        content.writePicture("paint/from.png", 8, 8, c.from, c.from, c.from, c.from);
        content.writePicture("paint/towards.png", 8, 8, c.towards, c.towards, c.towards, c.towards);
        // Both cases use the same file names, and a painted picture outlives its stroke. Without
        // this reload the second case would go on from the first one's 253 instead of its own 255.
        engine->onClearDrawImage("paint/from.png");
        engine->onAddDrawImage(face, "paint/from.png", "paint/towards.png", DRAW_CLEAR, 50, false);
        ASSERT_EQ(engine->getDrawSprite(), face);
        // A radius of 50 around (4, 4) covers the whole 8 x 8 picture, so the probed pixel is hit
        // by each stamp.
        engine->onDrawBegan(fw::Vec2(4, 4));
        std::vector<int> seen;
        for (std::size_t n = 0; n < c.sequence.size(); ++n) {
            // The start of the stroke has already queued the first stamp, so moves begin with the
            // second value. With line filling off, each sample gives just one stamp.
            if (n > 0) engine->onDrawMoved(fw::Vec2(4, 4));
            engine->update(0.05f);
            seen.push_back(byteAt(4, 4));
        }
        EXPECT_EQ(seen, c.sequence) << "from " << int(c.from);
        // The queue is empty by now, so the tick after the end is an idle one and lets the stroke
        // go before the next case rewrites the files.
        engine->onDrawEnd();
        engine->update(0.05f);
    }
}

TEST_F(PaintingTest, ClearStampsOfOneTickApplyInOrder) {
    prepare(DRAW_CLEAR, 50, false);
    engine->onDrawBegan(fw::Vec2(100, 100));
    engine->onDrawMoved(fw::Vec2(100, 100));
    engine->onDrawMoved(fw::Vec2(100, 100));
    engine->update(0.05f);
    // The expected value is the third step from 0 towards 255: 102, 163, 199. Merging equal stamps
    // within a tick would leave 102.
    EXPECT_EQ(byteAt(100, 100), 199) << "three dabs on one spot in one tick clear three times";
}

TEST_F(PaintingTest, ClearRuleIsBitExactToTheSinglePrecisionFormulaForEveryBytePair) {
    // With this radius a strip centred on x = 128 runs from -128 to 384, past both edges. Strips
    // of the clear rule are one pixel high, so those of neighbouring rows never overlap.
    prepare(DRAW_CLEAR, kSize, false);
    // The test writes straight into the engine's two pictures, after the stroke has been accepted
    // and before anything is queued.
    fw::Image* working = engine->getInitImage();
    fw::Image* target = engine->getDrawImage();
    // Column x holds a = x in every channel, picture row j holds b = j.
    for (int row = 0; row < kSize; ++row) {
        for (int x = 0; x < kSize; ++x) {
            uint8_t* a = working->getData() + (std::size_t(row) * kSize + x) * 4;
            uint8_t* b = target->getData() + (std::size_t(row) * kSize + x) * 4;
            std::memset(a, x, 4);
            std::memset(b, row, 4);
        }
    }
    // One row strip per row, each the brush's full width: every pixel is cleared exactly once.
    for (int y = 1; y <= kSize; ++y)
        engine->decodeLineVector(fw::Vec2(128, float(y)), true);
    engine->update(0.05f);
    // Mismatches are counted, not asserted one by one: a broken rule could otherwise report up to
    // 256 * 256 * 4 = 262144 failures.
    int mismatches = 0;
    for (int row = 0; row < kSize; ++row) {
        for (int x = 0; x < kSize; ++x) {
            // The constants must stay floats. In double precision a sum close to a whole number
            // could fall on its other side and be cut to a different byte.
            const uint8_t expected = static_cast<uint8_t>(0.6f * float(x) + 0.4f * float(row));
            for (int k = 0; k < 4; ++k)
                mismatches += working->getData()[(std::size_t(row) * kSize + x) * 4 + k] != expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Spans 11 pixels wide (two groups of sixteen bytes and twelve bytes beyond them) side by side across every
// row: the bytes past the groups are cleared by the same rule as those in them, for every pair of bytes.
TEST_F(PaintingTest, ClearRuleIsTheSameInAndPastTheGroupsOfSixteenBytes) {
    constexpr int kRadius = 5;
    prepare(DRAW_CLEAR, kRadius, false);
    fw::Image* working = engine->getInitImage();
    fw::Image* target = engine->getDrawImage();
    // The four channels hold different values, so a kernel that mixes up neighbouring bytes is
    // noticed. The casts wrap: x = 255 and row = 255 give 2040 in the last channel, stored as 248.
    auto channels = [](int x, int row) {
        return std::array<uint8_t, 4>{uint8_t(x), uint8_t(row), uint8_t(x + row), uint8_t(x * 7 + row)};
    };
    for (int row = 0; row < kSize; ++row)
        for (int x = 0; x < kSize; ++x) {
            // Swapping the arguments gives the target the mirrored pattern. In the first channel
            // the pair is then (x, row), which takes every combination of two bytes once.
            const auto a = channels(x, row), b = channels(row, x);
            std::memcpy(working->getData() + (std::size_t(row) * kSize + x) * 4, a.data(), 4);
            std::memcpy(target->getData() + (std::size_t(row) * kSize + x) * 4, b.data(), 4);
        }
    // Steps of 2 * 5 + 1 = 11 lay the spans edge to edge without overlap: 0 to 10, 11 to 21 and so
    // on. The last, 253 to 263, is cut by the picture's edge to 3 pixels.
    for (int y = 1; y <= kSize; ++y)
        for (int centre = kRadius; centre - kRadius < kSize; centre += 2 * kRadius + 1)
            engine->decodeLineVector(fw::Vec2(float(centre), float(y)), true);
    engine->update(0.05f);
    int mismatches = 0;
    for (int row = 0; row < kSize; ++row)
        for (int x = 0; x < kSize; ++x) {
            // The tick has overwritten the working bytes, so the inputs are computed again from
            // the same pattern.
            const auto a = channels(x, row), b = channels(row, x);
            for (int k = 0; k < 4; ++k) {
                const uint8_t expected =
                    static_cast<uint8_t>(0.6f * float(a[std::size_t(k)]) + 0.4f * float(b[std::size_t(k)]));
                mismatches +=
                    working->getData()[(std::size_t(row) * kSize + x) * 4 + std::size_t(k)] != expected;
            }
        }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(PaintingTest, CircularStampLeavesThePixelsAtExactlyTheRadius) {
    prepare(DRAW_COPY, 50, false);
    engine->onDrawBegan(fw::Vec2(100, 100));
    engine->update(0.05f);
    struct Probe {
        int x, y;
        bool painted;
    };
    // (130, 140) lies at 30 and 40 from the centre, and 900 + 1600 is exactly 50 * 50, so it stays
    // out. One pixel lower, 900 + 1521 = 2421 is inside.
    const Probe probes[] = {{100, 100, true}, {149, 100, true}, {150, 100, false}, {100, 150, false},
                            {51, 100, true},  {50, 100, false}, {130, 140, false}, {130, 139, true}};
    for (const Probe& probe : probes)
        EXPECT_EQ(byteAt(probe.x, probe.y) == 255, probe.painted) << probe.x << ", " << probe.y;
}

TEST_F(PaintingTest, StampsPastTheEdgesWriteOnlyInsideThePicture) {
    // Width and height differ here, so an index that confuses the two lands on the wrong pixel.
    content.writePicture("paint/small.png", 64, 32, 0, 0, 0, 0);
    content.writePicture("paint/small_target.png", 64, 32, 255, 255, 255, 255);
    engine->onAddDrawImage(face, "paint/small.png", "paint/small_target.png", DRAW_COPY, 10, false);
    fw::Image* working = engine->getInitImage();
    const fw::RefPtr<fw::Image> before = copyOf(*working);
    // On the right edge, x = W would have been column 0 of the row below.
    engine->onDrawBegan(fw::Vec2(64, 16));
    engine->update(0.05f);
    // The stamp's centre is outside the picture, yet its left half must still be painted.
    EXPECT_EQ(byteAt(63, 16), 255);
    for (int y = 1; y <= 32; ++y)
        EXPECT_EQ(byteAt(0, y), 0) << "column 0 stays untouched, row y = " << y;
    // Corners and beyond: below y = 1 and left of x = 0 nothing exists to paint.
    for (const fw::Vec2& corner : {fw::Vec2(0, 0), fw::Vec2(-5, -5), fw::Vec2(70, 40), fw::Vec2(0, 32)}) {
        // The stamp at (-5, -5) still reaches (0, 1), as 25 + 36 = 61 is below 100. The one at
        // (70, 40) touches nothing: its nearest pixel (63, 32) is at 49 + 64 = 113.
        engine->onDrawMoved(corner);
        engine->update(0.05f);
    }
    EXPECT_EQ(working->getDataLen(), before->getDataLen());
    // y = 0 would be row 32 of a picture with rows 0 to 31, so the lowest row that can be painted
    // is y = 1.
    EXPECT_EQ(byteAt(0, 1), 255) << "the bottom-left pixel is y = 1";
    EXPECT_EQ(byteAt(0, 32), 255) << "the top-left pixel is y = 32";
}

TEST_F(PaintingTest, FastPathsPaintWhatTheLiteralLoopPaints) {
    const DRAWTYPE types[] = {DRAW_COPY, DRAW_CLEAR};
    for (DRAWTYPE type : types) {
        engine->onClearDrawImage(kWork);
        // Line filling is on for the copy rule only, so that run compares circles and strips
        // together, while the clear run has circles alone.
        prepare(type, 23, type == DRAW_COPY);
        fw::Image* working = engine->getInitImage();
        // A zig-zag swipe in and out of the picture, several samples per tick.
        std::srand(7);
        engine->onDrawBegan(fw::Vec2(-20, 40));
        for (int tick = 0; tick < 6; ++tick) {
            for (int sample = 0; sample < 3; ++sample)
                engine->onDrawMoved(fw::Vec2(float(std::rand() % 320 - 30), float(std::rand() % 320 - 30)));
            // The stamps are copied before the tick because the tick empties the queue.
            const std::vector<DrawRect> rects = engine->getPendingRects();
            // The reference starts anew from the engine's picture at each tick, so each comparison
            // judges the stamps of that tick alone.
            fw::RefPtr<fw::Image> expected = copyOf(*working);
            paintLiterally(*expected, *engine->getDrawImage(), rects, 23, type);
            engine->update(0.05f);
            ASSERT_EQ(std::memcmp(working->getData(), expected->getData(), working->getDataLen()), 0)
                << "rule " << type << ", tick " << tick;
        }
    }
}

// After every tick the sprite's texture holds the working picture premultiplied, with its content box and
// opacity, whether the tick changed the engine's texture in place (the rule writing premultiplied pixels as
// it paints, at each vector width) or made a new one (the texture held elsewhere too): on translucent
// pictures, with spans of every length.
TEST_F(PaintingTest, TheTextureShowsTheWorkingPictureAfterEveryTickAtEveryVectorWidth) {
    const fw::VectorWidth widths[] = {fw::VectorWidth::Narrow, fw::VectorWidth::Wide,
                                      fw::VectorWidth::Widest};
    const DRAWTYPE types[] = {DRAW_COPY, DRAW_CLEAR, DRAW_COVER};
    for (const fw::VectorWidth width : widths) {
        // The width stays in force until it is set again, so the end of the test puts it back to
        // the widest for whatever runs next.
        fw::setVectorWidth(width);
        for (const DRAWTYPE type : types) {
            engine->onClearDrawImage(kWork);
            prepare(type, 17, type == DRAW_COPY);
            fw::Image* working = engine->getInitImage();
            fw::Image* target = engine->getDrawImage();
            // Patterns with transparent blocks, so that rows' contents grow and shrink.
            for (std::size_t i = 0; i < working->getDataLen(); ++i) {
                const std::size_t x = i / 4 % kSize, y = i / 4 / kSize;
                // These blocks are 16 pixels wide and the target's are 20 by 24, so a painted span
                // crosses from empty to filled at different places in the two pictures.
                working->getData()[i] = (x / 16 + y / 16) % 3 != 0 ? uint8_t(i * 7 + i / 1024) : 0;
                target->getData()[i] = (x / 20 + y / 24) % 2 != 0 ? uint8_t(255 - i * 3 - i / 512) : 0;
            }
            std::srand(11);
            engine->onDrawBegan(fw::Vec2(-10, 60));
            for (int tick = 0; tick < 8; ++tick) {
                for (int sample = 0; sample < 3; ++sample)
                    engine->onDrawMoved(
                        fw::Vec2(float(std::rand() % 300 - 20), float(std::rand() % 300 - 20)));
                engine->update(0.05f);
                // Every third tick the texture is still held by the pool: the next one gets a new texture.
                if (tick % 3 != 1) fw::AutoreleasePool::getInstance().drain();
                // Fetched again after each tick, because the sprite may by now hold another
                // texture than before.
                const fw::Texture* shown = face->getTexture();
                ASSERT_NE(shown, nullptr);
                std::vector<uint32_t> expected(std::size_t(kSize) * kSize);
                // The picture's rows follow each other without gaps, so the whole of it can be
                // converted as one row of 65536 pixels. The result tells whether all of them are
                // opaque.
                const bool opaque = fw::premultiplyRow(working->getData(), expected.data(), expected.size());
                // The box starts inside out so that the first visible pixel sets all four sides.
                // Right and bottom are exclusive: a lone pixel at (3, 5) gives 3, 5, 4, 6.
                pixman_box32_t box{kSize, kSize, 0, 0};
                for (int y = 0; y < kSize; ++y)
                    for (int x = 0; x < kSize; ++x)
                        if (expected[std::size_t(y) * kSize + std::size_t(x)] != 0)
                            box = {std::min(box.x1, x), std::min(box.y1, y), std::max(box.x2, x + 1),
                                   std::max(box.y2, y + 1)};
                const auto* pixels =
                    reinterpret_cast<const uint32_t*>(pixman_image_get_data(shown->getPixmanImage()));
                // One comparison over the whole block needs the texture's rows to lie end to end
                // as well, 1024 bytes each.
                ASSERT_EQ(std::memcmp(pixels, expected.data(), expected.size() * 4), 0)
                    << "width " << int(width) << ", rule " << type << ", tick " << tick;
                const pixman_box32_t content = shown->getContentBox();
                // The boxes are turned into vectors because the plain struct has no equality
                // operator, and a failure then prints the four numbers.
                EXPECT_EQ(std::vector<int>({content.x1, content.y1, content.x2, content.y2}),
                          std::vector<int>({box.x1, box.y1, box.x2, box.y2}));
                EXPECT_EQ(shown->isOpaque(), opaque);
            }
            // The end and one idle tick let the stroke go, so the next rule begins with no stroke
            // in progress.
            engine->onDrawEnd();
            engine->update(0.05f);
        }
    }
    fw::setVectorWidth(fw::VectorWidth::Widest);
}

TEST_F(PaintingTest, LineFillingJoinsTheSamplesIntoABand) {
    struct Case {
        bool isAuto;
        bool midpointPainted;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        // The second case must not see the paint of the first, so the picture is loaded again.
        engine->onClearDrawImage(kWork);
        prepare(DRAW_COPY, 10, c.isAuto);
        // The samples are 100 apart with a radius of 10. Their midpoints (80, 128) and (130, 178)
        // are 50 away from the nearest circle's centre, so only strips can paint them.
        engine->onDrawBegan(fw::Vec2(30, 128));
        engine->onDrawMoved(fw::Vec2(130, 128));
        engine->onDrawMoved(fw::Vec2(130, 228));
        engine->update(0.05f);
        EXPECT_EQ(byteAt(30, 128), 255);
        EXPECT_EQ(byteAt(130, 228), 255);
        EXPECT_EQ(byteAt(80, 128) == 255, c.midpointPainted) << "line filling " << c.isAuto;
        EXPECT_EQ(byteAt(130, 178) == 255, c.midpointPainted) << "line filling " << c.isAuto;
        // The band is the brush's full height across a horizontal stretch.
        EXPECT_EQ(byteAt(80, 137) == 255, c.midpointPainted);
        // The band reaches from 128 - 10 to 128 + 10 = 138, so y = 139 stays empty with line
        // filling on or off.
        EXPECT_EQ(byteAt(80, 139), 0);
    }
}

TEST_F(PaintingTest, TwoSamplesAtOnePlaceGiveOneLineStamp) {
    prepare(DRAW_COPY, 20, true);
    engine->onDrawBegan(fw::Vec2(50.5f, 60.5f));
    engine->onDrawMoved(fw::Vec2(50.5f, 60.5f));
    std::vector<DrawRect> strips;
    // The samples also queue their circles. Only the strips are of interest here, and they are the
    // stamps not marked circular.
    for (const DrawRect& rect : engine->getPendingRects())
        if (!rect.circular) strips.push_back(rect);
    // A stretch of length zero must still give its one strip. The size is asserted because the
    // lines below read the first element.
    ASSERT_EQ(strips.size(), 1u);
    // The fractions of 50.5 and 60.5 are dropped. The bounds are inclusive, so 30 to 70 is 41
    // pixels, twice the radius and the centre.
    EXPECT_EQ(strips[0].centerX, 50);
    EXPECT_EQ(strips[0].centerY, 60);
    // A row strip of the brush's width, 11 pixels high for the copy rule.
    EXPECT_EQ(strips[0].minX, 30);
    EXPECT_EQ(strips[0].maxX, 70);
    EXPECT_EQ(strips[0].minY, 55);
    EXPECT_EQ(strips[0].maxY, 65);
}

// Without an accepted stroke, points are dropped and not kept for a later one.
TEST_F(PaintingTest, NoStrokeMeansNoStamps) {
    engine->onDrawBegan(fw::Vec2(10, 10));
    engine->onDrawMoved(fw::Vec2(20, 20));
    EXPECT_TRUE(engine->getPendingRects().empty());
    EXPECT_EQ(engine->getDrawSprite(), nullptr);
}

TEST_F(PaintingTest, AnEndedStrokeLetsGoAtTheFirstIdleTickAndTheNextOneContinues) {
    prepare(DRAW_COPY, 10, false);
    engine->onDrawBegan(fw::Vec2(40, 40));
    engine->onDrawEnd();
    // Stamps are still waiting, so this tick paints and does not count as idle.
    engine->update(0.05f);
    EXPECT_EQ(engine->getDrawSprite(), face) << "the stamps queued before the end are painted first";
    EXPECT_EQ(byteAt(40, 40), 255);
    engine->update(0.05f);
    EXPECT_EQ(engine->getDrawSprite(), nullptr);
    EXPECT_EQ(engine->getDrawImage(), nullptr);
    EXPECT_EQ(engine->getDrawImageCount(), 0u);
    // Letting go drops the sprite and the target but keeps the working picture registered under
    // its name.
    EXPECT_EQ(engine->getInitImageCount(), 1u);

    // The registered picture is taken up again, not read from the file. That is why the first
    // stroke's paint is still there below and the count stays at 1.
    prepare(DRAW_COPY, 10, false);
    engine->onDrawBegan(fw::Vec2(200, 200));
    engine->update(0.05f);
    EXPECT_EQ(byteAt(40, 40), 255) << "the painted state survives the stroke";
    EXPECT_EQ(byteAt(200, 200), 255);
    EXPECT_EQ(engine->getInitImageCount(), 1u);
}

TEST_F(PaintingTest, ClearDrawImageReloadsOnlyARegisteredName) {
    prepare(DRAW_COPY, 10, false);
    engine->onDrawBegan(fw::Vec2(40, 40));
    engine->update(0.05f);
    // A name the engine does not know changes nothing and is not added to its pictures.
    engine->onClearDrawImage("paint/never_registered.png");
    EXPECT_EQ(byteAt(40, 40), 255);
    EXPECT_EQ(engine->getInitImageCount(), 1u);
    engine->onClearDrawImage(kWork);
    EXPECT_EQ(byteAt(40, 40), 0);
}

TEST_F(PaintingTest, AStrokeOnPicturesThatDoNotPairIsRefusedWithOneLogLine) {
    content.writePicture("paint/other_size.png", kSize, kSize / 2);
    struct Case {
        const char* working;
        const char* target;
    };
    const Case cases[] = {
        {kWork, "paint/other_size.png"}, {kWork, "paint/missing.png"}, {"paint/missing.png", kTarget}};
    for (const Case& c : cases) {
        // An accepted stroke comes first, so the refusal has something to drop. Afterwards the
        // engine must hold no sprite at all, not the earlier one.
        prepare(DRAW_COPY, 10, false);
        // The capture begins after the good stroke, so only lines from the refused call are
        // counted.
        fw::testing::LogCapture log;
        engine->onAddDrawImage(face, c.working, c.target, DRAW_COPY, 10, false);
        EXPECT_EQ(engine->getDrawSprite(), nullptr) << c.working << " / " << c.target;
        EXPECT_EQ(log.lines().size(), 1u) << c.working << " / " << c.target;
        engine->onDrawBegan(fw::Vec2(10, 10));
        engine->onDrawMoved(fw::Vec2(30, 30));
        EXPECT_TRUE(engine->getPendingRects().empty());
    }
}

TEST_F(PaintingTest, PointsThatAreNotFiniteOrFarAwayQueueOnlyWhatCanReachThePicture) {
    prepare(DRAW_COPY, 10, true);
    engine->onDrawBegan(fw::Vec2(50, 50));
    const float inf = std::numeric_limits<float>::infinity();
    for (const fw::Vec2& p : {fw::Vec2(inf, 50), fw::Vec2(std::nanf(""), 3), fw::Vec2(1e30f, -1e30f)})
        engine->onDrawMoved(p);
    // From (50, 50) towards (1e30, -1e30) only the strips up to the picture's corner can touch it.
    EXPECT_LT(engine->getPendingRects().size(), std::size_t(kSize) + 40);
    // Painting the queue must also get through, not just building it.
    engine->update(0.05f);

    // A sprite scaled nearly to nothing converts a touch to a point that is not finite.
    face->setScale(1e-20f);
    const fw::Vec2 converted = face->convertToNodeSpace(fw::Vec2(10, 10));
    // This checks the test's own premise. If the conversion gave a finite point, the comparison of
    // queue sizes below would prove nothing about refused points.
    ASSERT_FALSE(std::isfinite(converted.x) && std::isfinite(converted.y));
    const std::size_t before = engine->getPendingRects().size();
    engine->onDrawMoved(fw::Vec2(10, 10));
    EXPECT_EQ(engine->getPendingRects().size(), before);

    // From far outside into the picture: a bounded number of strips.
    face->setScale(1.0f);
    // The two samples are a million pixels apart. Filling the whole stretch would queue about that
    // many strips, but only those near the picture may be kept.
    engine->onDrawMoved(fw::Vec2(-1e6f, 100));
    engine->onDrawMoved(fw::Vec2(100, 100));
    EXPECT_LT(engine->getPendingRects().size(), std::size_t(kSize) + 40);
    engine->update(0.05f);
    // The stroke has survived the points that were not finite: a later ordinary sample still
    // paints.
    EXPECT_EQ(byteAt(100, 100), 255);
}

TEST_F(PaintingTest, RadiusZeroPaintsNothingAndDividesByNothing) {
    for (DRAWTYPE type : {DRAW_COPY, DRAW_COVER, DRAW_CLEAR}) {
        engine->onClearDrawImage(kWork);
        // With radius 0 no circle paints anything, since even the centre's distance of 0 is not
        // below 0. What is counted comes from the strips between the two samples.
        prepare(type, 0, true);
        engine->onDrawBegan(fw::Vec2(40, 40));
        engine->onDrawMoved(fw::Vec2(80, 40));
        engine->update(0.05f);
        // Strips run from x = 40 to 80. The copy rule's reach 5 pixels further on each side, 35 to
        // 85, which makes 51 pixels. The clear rule's are one pixel wide, which makes 41.
        const int painted = changedPixels();
        if (type == DRAW_COPY)
            EXPECT_EQ(painted, 51) << "only the line strips, 11 pixels wide and 1 high";
        else if (type == DRAW_CLEAR)
            EXPECT_EQ(painted, 41) << "one-pixel strips";
        else
            EXPECT_EQ(painted, 0) << "the soft brush of radius 0 has no weight";
    }
}

TEST_F(PaintingTest, CoverBrushIsFullAtTheCentreAndFadesToTheRadius) {
    prepare(DRAW_COVER, 40, false);
    engine->onDrawBegan(fw::Vec2(100, 100));
    // The weight falls in a straight line, 1 - distance / 40, and the result is cut. At 20 pixels
    // it is 0.5 * 255 = 127.5, stored as 127; at 30 it is 63.75, stored as 63.
    engine->update(0.05f);
    EXPECT_EQ(byteAt(100, 100), 255);
    EXPECT_EQ(byteAt(120, 100), 127) << "half way: u = 0.5";
    EXPECT_EQ(byteAt(100, 130), 63) << "u = 0.25";
    EXPECT_EQ(byteAt(100, 140), 0);
}

TEST_F(PaintingTest, EachPaintingTickGivesTheSpriteANewTextureAndLeavesTheCachedPicture) {
    // The cache hands out the same texture for the same name, so this is the very object the
    // sprite was created with.
    fw::Texture* cached = h.director().getTextureCache().addImage(kWork);
    ASSERT_EQ(face->getTexture(), cached);
    prepare(DRAW_COPY, 10, false);
    engine->onDrawBegan(fw::Vec2(40, 40));
    engine->update(0.05f);
    fw::Texture* first = face->getTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, cached);
    engine->onDrawMoved(fw::Vec2(200, 60));
    engine->update(0.05f);
    // The pool is not drained between the two ticks, so the first texture is still held elsewhere
    // and cannot be changed in place.
    fw::Texture* second = face->getTexture();
    EXPECT_NE(second, first);
    EXPECT_EQ(h.director().getTextureCache().addImage(kWork), cached);

    const fw::RefPtr<fw::Image> shown(second->newImage());
    const fw::RefPtr<fw::Image> original(cached->newImage());
    ASSERT_TRUE(shown && original);
    // Straight and premultiplied pixels can be compared this way only because all of them are
    // opaque white or fully transparent. Those come back from the conversion unchanged.
    EXPECT_EQ(std::memcmp(shown->getData(), engine->getInitImage()->getData(), shown->getDataLen()), 0);
    for (std::size_t i = 0; i < original->getDataLen(); ++i)
        ASSERT_EQ(original->getData()[i], 0) << "the cached picture is never painted";

    // A tick with nothing painted keeps the texture.
    engine->onDrawMoved(fw::Vec2(-300, -300));
    engine->update(0.05f);
    EXPECT_EQ(face->getTexture(), second);
}

// The copy rule copies a target's premultiplied pixels into the engine's texture too: a later stroke with
// another target (after the first was let go) shows the new target's pixels, never the old one's.
TEST_F(PaintingTest, ACopyStrokeWithAnotherTargetShowsThatTargetsPixels) {
    content.writePicture("paint/blue.png", kSize, kSize, 0, 0, 255, 255);
    prepare(DRAW_COPY, 10, false);
    engine->onDrawBegan(fw::Vec2(40, 40));
    engine->update(0.05f);
    // Draining leaves the texture to the sprite and the engine, so the following strokes can
    // update it in place instead of replacing it.
    fw::AutoreleasePool::getInstance().drain();
    engine->onDrawEnd();
    engine->update(0.05f);
    prepare(DRAW_COPY, 10, false, "paint/blue.png");
    // Two ticks with a drain after each, so the second can write the blue pixels into an existing
    // texture. Both stamps keep well clear of the white one at x = 40.
    for (const float x : {120.0f, 140.0f}) {
        engine->onDrawBegan(fw::Vec2(x, 40));
        engine->update(0.05f);
        fw::AutoreleasePool::getInstance().drain();
    }
    const fw::RefPtr<fw::Image> shown(face->getTexture()->newImage());
    ASSERT_TRUE(shown);
    EXPECT_EQ(std::memcmp(shown->getData(), engine->getInitImage()->getData(), shown->getDataLen()), 0);
    const uint8_t* blue = engine->getInitImage()->getData() + (std::size_t(kSize - 40) * kSize + 140) * 4;
    EXPECT_EQ(std::vector<int>(blue, blue + 4), std::vector<int>({0, 0, 255, 255}));
    // The first stroke's pixels must stay white: a new target changes only what is painted from
    // then on.
    const uint8_t* white = engine->getInitImage()->getData() + (std::size_t(kSize - 40) * kSize + 40) * 4;
    EXPECT_EQ(std::vector<int>(white, white + 4), std::vector<int>({255, 255, 255, 255}));
}

// Once a frame has gone by, the texture a tick made is the sprite's and the engine's alone: later ticks
// update it in place (a new version with only the painted rows changed, which is all a GPU copy takes), never
// the cached picture; a texture that someone else also holds gets a new one instead.
TEST_F(PaintingTest, LaterTicksUpdateTheEnginesOwnTextureInPlace) {
    fw::Texture* cached = h.director().getTextureCache().addImage(kWork);
    prepare(DRAW_COPY, 10, false);
    engine->onDrawBegan(fw::Vec2(40, 40));
    engine->update(0.05f);
    fw::Texture* own = face->getTexture();
    ASSERT_NE(own, cached);
    fw::AutoreleasePool::getInstance().drain();
    // Read after the drain and before the next tick, so that the difference below counts that tick
    // alone.
    const uint32_t version = own->getVersion();
    engine->onDrawMoved(fw::Vec2(60, 40));
    engine->update(0.05f);
    EXPECT_EQ(face->getTexture(), own);
    EXPECT_EQ(own->getVersion(), version + 1);
    // The stamps of radius 10 along y = 40 (from the bottom) touch rows kSize - 50 to kSize - 30.
    const fw::RowContent rows = own->getChangedRows();
    EXPECT_GE(rows.first, kSize - 52);
    EXPECT_LE(rows.last, kSize - 28);
    EXPECT_LT(rows.first, rows.last);
    const fw::RefPtr<fw::Image> shown(own->newImage());
    ASSERT_TRUE(shown);
    EXPECT_EQ(std::memcmp(shown->getData(), engine->getInitImage()->getData(), shown->getDataLen()), 0);
    const fw::RefPtr<fw::Image> original(cached->newImage());
    for (std::size_t i = 0; i < original->getDataLen(); ++i)
        ASSERT_EQ(original->getData()[i], 0) << "the cached picture is never painted";

    // A second holder is enough to make the next tick build a new texture. The unchanged version
    // below shows that the held one was not written to.
    const fw::RefPtr<fw::Texture> shared(own);
    engine->onDrawMoved(fw::Vec2(80, 40));
    engine->update(0.05f);
    EXPECT_NE(face->getTexture(), own) << "a texture held elsewhere too is left as it was";
    EXPECT_EQ(own->getVersion(), version + 1);
}

TEST_F(PaintingTest, TheEngineTicksEveryTwentiethOfASecondInTheRunningScene) {
    // The engine hangs in the running scene, so stepping frames ticks it without the direct update
    // calls of the other tests.
    EXPECT_EQ(engine->getParent(), h.scene());
    prepare(DRAW_COPY, 10, false);
    engine->onDrawBegan(fw::Vec2(40, 40));
    h.stepFrames(3);
    EXPECT_EQ(byteAt(40, 40), 255);
    EXPECT_TRUE(engine->getPendingRects().empty());
    // The queue is already empty, so the first engine tick within these frames is idle and lets
    // the stroke go.
    engine->onDrawEnd();
    h.stepFrames(3);
    EXPECT_EQ(engine->getDrawSprite(), nullptr);
}

} // namespace
