/*
 * Checks two bilinear samplers, first against pixman as the reference and then against their own
 * narrowing to a picture's content. Both tests build a picture from a fixed seed, turn a
 * SamplerCase into a device-to-picture transform in fixed point, and hand that same rounded matrix
 * to whatever is compared, so rounding cannot make the results differ. BilinearSampler serves
 * turned and unturned cases in the first test, while ScaledSampler is sampled only where there is
 * no turn. Rows go through one reused buffer, which is filled before it is compared.
 */
#include "fw/image/Texture.h"
#include "fw/render/BilinearSampler.h"
#include "fw/render/ScaledSampler.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace fw {
namespace {

// One placement of the picture on the output: scale first, then turn in degrees, then move in
// output pixels. A negative scale flips that axis.
struct SamplerCase {
    double scaleX, scaleY, turn, offsetX, offsetY;
};

// Drops the matrix's third row, which holds only for affine transforms such as those built here
// from scale, turn and move.
FixedAffine fixedOf(const pixman_transform_t& t) {
    FixedAffine f;
    f.xx = t.matrix[0][0], f.xy = t.matrix[0][1], f.x0 = t.matrix[0][2];
    f.yx = t.matrix[1][0], f.yy = t.matrix[1][1], f.y0 = t.matrix[1][2];
    return f;
}

// Each sampler gives, bit for bit, what pixman's bilinear filter with its edge pixels padded gives: scaled up
// and down, flipped, moved by fractions, turned, sampled well beyond the picture's edges.
TEST(Samplers, GiveExactlyPixmansBilinearSamples) {
    const SamplerCase cases[] = {
        {1.62, 1.62, 0, 0.3, 0.2}, {0.37, 0.55, 0, -3.7, 1.1}, {-1.4, 1.4, 0, 40.25, -0.5},
        {1, 1, 0, 3, -2},          {2.5, -0.8, 0, -6.0, 12.9}, {1, 1, 0, 0.5, 0.5},
        {7.3, 7.3, 0, -20, -20},   {1.3, 1.1, 27, 4.2, -8.0},  {0.6, 0.6, -133, 30, 25},
        {1.0, 2.0, 90, 0.1, 0.7},
    };
    constexpr int kW = 37, kH = 23, kOutW = 61, kOutH = 45;
    std::mt19937 rng(99);
    std::vector<uint32_t> picture(std::size_t(kW) * kH);
    for (uint32_t& p : picture) {
        // Colour channels are drawn from 0 to the alpha, as premultiplied pixels need: alpha 100
        // allows 0 to 100. A bit over a quarter of the pixels are fully transparent and then all
        // zero.
        const unsigned a = rng() % 4 == 0 ? 0 : rng() % 256;
        auto c = [&] { return a == 0 ? 0u : unsigned(rng() % (a + 1)); };
        p = a << 24 | c() << 16 | c() << 8 | c();
    }
    // The image borrows the vector's memory, so the picture must outlive it. The stride is in
    // bytes.
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, picture.data(), kW * 4);
    // With no memory given, pixman allocates the pixels itself. At 32 bits a pixel its rows have
    // no padding, which the row arithmetic below relies on.
    pixman_image_t* expected = pixman_image_create_bits(PIXMAN_a8r8g8b8, kOutW, kOutH, nullptr, 0);
    std::vector<uint32_t> row(kOutW);
    for (const SamplerCase& c : cases) {
        // Device to picture: the inverse of scale, turn, move.
        pixman_f_transform_t forward;
        pixman_f_transform_init_scale(&forward, c.scaleX, c.scaleY);
        pixman_f_transform_rotate(&forward, nullptr, std::cos(c.turn * M_PI / 180),
                                  std::sin(c.turn * M_PI / 180));
        pixman_f_transform_translate(&forward, nullptr, c.offsetX, c.offsetY);
        pixman_f_transform_t inverse;
        // A singular matrix would leave the inverse unset, so the test stops here.
        ASSERT_TRUE(pixman_f_transform_invert(&inverse, &forward));
        pixman_transform_t t;
        pixman_transform_from_pixman_f_transform(&t, &inverse);
        // Exact zeros in the cross terms keep a pixel's picture column free of its output row, and
        // the reverse.
        if (c.turn == 0) t.matrix[0][1] = t.matrix[1][0] = 0;
        pixman_image_set_transform(source, &t);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
        // SRC replaces the output outright, so nothing from the case before shows through.
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, expected, 0, 0, 0, 0, 0, 0, kOutW, kOutH);

        const FixedAffine fixed = fixedOf(t);
        const BilinearSampler turned(picture.data(), kW, kH, kW * 4, fixed);
        ScaledSampler scaled(picture.data(), kW, kH, kW * 4, fixed, 0, kOutW);
        for (int v = 0; v < kOutH; ++v) {
            const uint32_t* want = pixman_image_get_data(expected) + std::ptrdiff_t(v) * kOutW;
            // Rows in two pieces, so that a start within the row is covered too.
            const int split = 1 + v % (kOutW - 1);
            // With v from 0 to 44 the split runs from 1 to 45 of 61 pixels, so neither piece is
            // empty. The second call writes where the first ended.
            turned.sampleRow(0, v, split, row.data());
            turned.sampleRow(split, v, kOutW - split, row.data() + split);
            for (int u = 0; u < kOutW; ++u)
                ASSERT_EQ(row[std::size_t(u)], want[u])
                    << "turned sampler, case " << &c - cases << " at " << u << "," << v;
            // The scaled sampler is built for turned cases too, but its rows are compared only for
            // axis-aligned ones.
            if (c.turn != 0) continue;
            scaled.sampleRow(0, v, split, row.data());
            scaled.sampleRow(split, v, kOutW - split, row.data() + split);
            for (int u = 0; u < kOutW; ++u)
                ASSERT_EQ(row[std::size_t(u)], want[u])
                    << "scaled sampler, case " << &c - cases << " at " << u << "," << v;
        }
    }
    pixman_image_unref(expected);
    pixman_image_unref(source);
}

// Narrowing a row to the picture's content (its box, and for turned rows its outline) leaves out only samples
// that are 0, for a picture with transparent surroundings and ragged rows, with and without one touching the
// picture's edge, scaled, flipped and turned; the turned rows' unclamped part is exactly the pixels whose
// taps are all inside.
TEST(Samplers, NarrowingToContentDropsOnlyZeroSamples) {
    for (const bool touching : {true, false}) {
        constexpr int kW = 40, kH = 30, kOutW = 90, kOutH = 70;
        std::vector<uint32_t> picture(std::size_t(kW) * kH, 0);
        // Rows 0 to 2 and 24 to 29 hold no content and keep the default RowContent.
        std::vector<RowContent> rows(kH);
        // Starts inside out, so that the first row's minimum and maximum set the sides.
        pixman_box32_t box{kW, kH, 0, 0};
        std::mt19937 rng(5);
        for (int y = 3; y < kH - 6; ++y) {
            const bool edge = touching && y == 10;
            // Ordinary rows start at 4 to 13 and end at 33 at the latest, clear of the edge at 40.
            // Only row 10, in the touching round, covers 35 to 40.
            const int first = edge ? kW - 5 : 4 + int(rng() % 10),
                      last = edge ? kW : first + 1 + int(rng() % 20);
            for (int x = first; x < last; ++x)
                picture[std::size_t(y * kW + x)] = 0xFF000000u | uint32_t(rng() & 0xFFFFFF);
            rows[std::size_t(y)] = RowContent{first, last};
            // Ends are exclusive. Rows come in rising order, so y + 1 needs no maximum.
            box = pixman_box32_t{std::min(box.x1, first), std::min(box.y1, y), std::max(box.x2, last), y + 1};
        }
        const SamplerCase cases[] = {{2.2, 2.0, 0, 3.3, 1.7},
                                     {-1.7, 1.3, 0, 80.5, 2.2},
                                     {0.8, 3.0, 0, -2, -5},
                                     {1.8, 1.8, 35, 30, -10},
                                     {2.0, 1.5, -70, 10, 60}};
        std::vector<uint32_t> row(kOutW);
        for (const SamplerCase& c : cases) {
            pixman_f_transform_t forward, inverse;
            pixman_f_transform_init_scale(&forward, c.scaleX, c.scaleY);
            pixman_f_transform_rotate(&forward, nullptr, std::cos(c.turn * M_PI / 180),
                                      std::sin(c.turn * M_PI / 180));
            pixman_f_transform_translate(&forward, nullptr, c.offsetX, c.offsetY);
            ASSERT_TRUE(pixman_f_transform_invert(&inverse, &forward));
            pixman_transform_t t;
            pixman_transform_from_pixman_f_transform(&t, &inverse);
            if (c.turn == 0) t.matrix[0][1] = t.matrix[1][0] = 0;
            const FixedAffine fixed = fixedOf(t);
            const ContentOutline outline(rows.data(), 0, kW, kH);
            // Padding repeats edge pixels outward without end, so content that touches the edge
            // has no bounded outline.
            EXPECT_EQ(outline.isBounded(), !touching);
            const BilinearSampler turned(picture.data(), kW, kH, kW * 4, fixed, box, &outline);
            ScaledSampler scaled(picture.data(), kW, kH, kW * 4, fixed, 0, kOutW, rows.data(), 0);
            std::size_t kept = 0;
            for (int v = 0; v < kOutH; ++v) {
                int u1 = 0, u2 = kOutW;
                if (c.turn == 0) {
                    scaled.sampleRow(0, v, kOutW, row.data());
                    scaled.narrowToContent(v, u1, u2);
                } else {
                    // The full width is sampled even though the range is narrowed next: the values
                    // of the dropped pixels are what the last loop checks.
                    turned.sampleRow(0, v, kOutW, row.data());
                    int inside1 = 0, inside2 = 0;
                    turned.narrowRow(v, u1, u2, inside1, inside2);
                    // The pixels kept whose taps are all inside, as pixel by pixel narrowing finds them.
                    for (int u = u1; u < u2; ++u) {
                        // A range of one pixel comes back empty when a tap falls outside, which
                        // gives a second answer to compare with inside1 and inside2.
                        int p1 = u, p2 = u + 1;
                        turned.narrowToInside(v, p1, p2);
                        ASSERT_EQ(p2 > p1, u >= inside1 && u < inside2)
                            << "case " << &c - cases << " at " << u << "," << v;
                    }
                }
                // A narrowed range may end before it starts; without the floor at 0 the cast would
                // wrap to a huge count.
                kept += std::size_t(std::max(0, u2 - u1));
                for (int u = 0; u < kOutW; ++u) {
                    if (u >= u1 && u < u2) continue;
                    ASSERT_EQ(row[std::size_t(u)], 0u) << "case " << &c - cases << " at " << u << "," << v;
                }
            }
            // Something is left out, or the narrowing would prove nothing.
            EXPECT_LT(kept, std::size_t(kOutW) * kOutH) << "case " << &c - cases;
            // If the content missed the output altogether, the zero checks would pass without
            // testing anything.
            EXPECT_GT(kept, 0u);
        }
    }
}

} // namespace
} // namespace fw
