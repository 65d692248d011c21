// The NEON row kernels against the portable loops they stand in for, bit for bit, on random rows of every
// length up to a few vectors (the tails are the callers'), with the extremes of every weight and alpha. They
// run on ARM (ARCH=arm64|armhf ./test runs them under the emulator); elsewhere there is nothing to compare.

#include "fw/image/NeonPixels.h"
#include "fw/math/MulByte.h"
#include "fw/render/NeonKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace fw;

// Pixels whose alphas are mostly 0, 255 or in between, each channel at most its alpha (premultiplied) or any
// byte (straight).
std::vector<uint32_t> randomPixels(std::mt19937& rng, int count, bool premultiplied) {
    // The 8 pixels past `count` hold random data too, so a kernel writing beyond the row shows up
    // when whole buffers are compared. They also keep the buffer non-empty at count 0.
    std::vector<uint32_t> pixels(std::size_t(count) + 8);
    for (uint32_t& p : pixels) {
        // A quarter of the pixels are fully transparent, a quarter opaque and the rest have a
        // random alpha, so the extremes turn up even in short rows.
        const unsigned kind = rng() % 4;
        const unsigned a = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
        p = a << 24;
        // The modulus a + 1 keeps a premultiplied channel within 0..a and is never zero: alpha 0
        // gives channels of 0.
        for (int c = 0; c < 3; ++c)
            p |= (premultiplied ? rng() % (a + 1) : rng() % 256) << (8 * c);
    }
    return pixels;
}

// Channel 0 is the lowest byte and channel 3 the alpha.
uint8_t channel(uint32_t p, int c) {
    return uint8_t((p >> (8 * c)) & 0xFF);
}

class NeonKernels : public ::testing::Test {
protected:
    void SetUp() override {
        if (!coreHasNeon()) GTEST_SKIP() << "this core has no NEON";
    }
    // The fixed seed, started afresh for each test, makes a failing row come back on the next run.
    std::mt19937 m_rng{2026};
};

TEST_F(NeonKernels, OverRowIsThePortableOver) {
    // One factor per channel, lowest byte first, so 200 scales the alpha. The null pass covers the
    // kernel without modulation.
    const uint8_t factors[] = {255, 128, 3, 200};
    for (const uint8_t* f : {static_cast<const uint8_t*>(nullptr), factors}) {
        for (int count = 0; count <= 40; ++count) {
            const std::vector<uint32_t> src = randomPixels(m_rng, count, true);
            // `expected` starts as a copy of the destination, and only the pixels the kernel
            // reports as done are then recomputed.
            std::vector<uint32_t> dst = randomPixels(m_rng, count, true), expected = dst;
            const int done = overRowNeon(src.data(), dst.data(), count, f);
            // The kernel works in whole groups of 8 and returns how many pixels it did: 13 gives
            // 8, leaving 5 to the caller, and 7 gives 0.
            ASSERT_EQ(done, count / 8 * 8);
            for (int x = 0; x < done; ++x) {
                uint32_t pixel = 0;
                uint32_t s = src[std::size_t(x)];
                if (f) {
                    uint32_t modulated = 0;
                    for (int c = 0; c < 4; ++c)
                        modulated |= uint32_t(mulByte(channel(s, c), f[c])) << (8 * c);
                    // The modulated alpha, not the original one, decides how much of the
                    // destination stays: an alpha brought down to 200 leaves a weight of 55.
                    s = modulated;
                }
                for (int c = 0; c < 4; ++c) {
                    // With unequal factors a channel can exceed its alpha. A channel of 250 beside
                    // an alpha of 200, over a destination of 255, adds up to more than 255;
                    // without the clamp the excess would spill into the next channel.
                    const unsigned sum =
                        channel(s, c) + mulByte(channel(expected[std::size_t(x)], c), 255 - (s >> 24));
                    pixel |= uint32_t(std::min(sum, 255u)) << (8 * c);
                }
                expected[std::size_t(x)] = pixel;
            }
            // Beyond `done` nothing is touched.
            EXPECT_EQ(dst, expected) << "count " << count << (f ? ", modulated" : "");
        }
    }
}

TEST_F(NeonKernels, BlendedRowsAndWeighedColumnsAreThePortableOnes) {
    // The weights are 128 - dy and dy, so 0 takes the top row alone and 127 is the largest share
    // of the bottom one. A blended value is at most 255 * 128 = 32640, which fits 16 bits.
    for (int dy : {0, 1, 64, 127}) {
        for (int count = 0; count <= 21; ++count) {
            const std::vector<uint32_t> top = randomPixels(m_rng, count, true),
                                        bottom = randomPixels(m_rng, count, true);
            // Four 16-bit values a pixel, plus 32 spare ones. The filler shows any write past the
            // pixels reported as done.
            std::vector<uint16_t> blend(std::size_t(count) * 4 + 32, 0xBEEF), expected = blend;
            const int done = blendRowsNeon(top.data(), bottom.data(), count, dy, blend.data());
            ASSERT_EQ(done, count / 4 * 4);
            for (int k = 0; k < done; ++k)
                for (int c = 0; c < 4; ++c)
                    expected[std::size_t(k) * 4 + std::size_t(c)] =
                        uint16_t(channel(top[std::size_t(k)], c) * unsigned(128 - dy) +
                                 channel(bottom[std::size_t(k)], c) * unsigned(dy));
            ASSERT_EQ(blend, expected) << "dy " << dy << ", count " << count;

            // The columns: each output pixel weighs two blended columns, some the same, some in reverse.
            for (std::size_t k = std::size_t(done) * 4; k < blend.size(); ++k)
                blend[k] = uint16_t(m_rng() % (255 * 128 + 1));
            // The indices reach count - 1, beyond the groups of four blended above, which is why
            // the filler there was overwritten with values in range. 0xBEEF weighed by 128 and
            // shifted by 14 would give 381, too much for a byte.
            const int columns = std::max(1, count);
            const std::size_t n = static_cast<std::size_t>(count);
            std::vector<int32_t> left(n), right(n);
            std::vector<uint32_t> weights(n), out(n + 2, 0xDEADBEEF);
            std::vector<uint32_t> wanted = out;
            for (std::size_t i = 0; i < std::size_t(count); ++i) {
                left[i] = int32_t(m_rng() % unsigned(columns));
                right[i] = i % 5 == 0 ? left[i] : int32_t(m_rng() % unsigned(columns));
                // Every third index takes an extreme in turn: 0 for i = 0, 127 for i = 3, 0 for i
                // = 6.
                const uint32_t dx = i % 3 == 0 ? (i % 2 ? 127 : 0) : m_rng() % 128;
                // The left weight sits in the low half and the right in the high half, adding up
                // to 128: dx 127 packs as 0x007F0001.
                weights[i] = (128u - dx) | (dx << 16);
            }
            const int weighed =
                weighColumnsNeon(blend.data(), left.data(), right.data(), weights.data(), count, out.data());
            ASSERT_EQ(weighed, count / 2 * 2);
            for (int i = 0; i < weighed; ++i) {
                const uint16_t* l = blend.data() + std::ptrdiff_t(left[std::size_t(i)]) * 4;
                const uint16_t* r = blend.data() + std::ptrdiff_t(right[std::size_t(i)]) * 4;
                const uint32_t wl = weights[std::size_t(i)] & 0xFFFF, wr = weights[std::size_t(i)] >> 16;
                uint32_t pixel = 0;
                // Rows and columns each scale by 128, together 2^14, so the shift brings the value
                // back to a byte. The largest sum, 255 * 16384, yields exactly 255 and needs no
                // clamp; fractions are cut off, not rounded.
                for (int c = 0; c < 4; ++c)
                    pixel |= ((l[c] * wl + r[c] * wr) >> 14) << (8 * c);
                wanted[std::size_t(i)] = pixel;
            }
            EXPECT_EQ(out, wanted) << "dy " << dy << ", count " << count;
        }
    }
}

TEST_F(NeonKernels, TurnedSamplesAreThePortableBilinearOnes) {
    constexpr int kW = 37, kH = 29;
    const std::vector<uint32_t> picture = randomPixels(m_rng, kW * kH, true);
    // Steps (16.16 texels a step) at several angles, one along a row, one down a column, one backwards.
    const int64_t steps[][2] = {
        {0x10000, 0}, {0, 0x10000}, {0xB505, 0xB505}, {-0x7000, 0x3001}, {0x2345, -0x1F00}};
    for (const auto& step : steps) {
        for (int count = 0; count <= 17; ++count) {
            // A start that keeps every tap of `count` steps inside the picture.
            const int64_t x0 = (int64_t(kW / 2) << 16) + int64_t(m_rng() % 0x10000) - step[0] * count / 2;
            // The walk is centred on the picture. At one texel a step and 17 samples it starts at
            // 5.5 or later and ends below 22.5, so the row under the last one, 23 at most, is
            // still within the 29.
            const int64_t y0 = (int64_t(kH / 2) << 16) + int64_t(m_rng() % 0x10000) - step[1] * count / 2;
            int64_t x = x0, y = y0;
            std::vector<uint32_t> out(std::size_t(count) + 2, 0xDEADBEEF), expected = out;
            const int done = sampleTurnedNeon(picture.data(), kW, x, y, step[0], step[1], count, out.data());
            ASSERT_EQ(done, count / 2 * 2);
            // The kernel moves the position on by the samples it did, not by `count`, so the
            // caller can carry on from there with an odd last one.
            EXPECT_EQ(x, x0 + step[0] * done);
            EXPECT_EQ(y, y0 + step[1] * done);
            for (int i = 0; i < done; ++i) {
                const int64_t px = x0 + step[0] * i, py = y0 + step[1] * i;
                const uint32_t* a = picture.data() + std::ptrdiff_t(py >> 16) * kW + std::ptrdiff_t(px >> 16);
                // The top 7 of the 16 fraction bits: a fraction of 0x8000, half a texel, becomes
                // 64 of 128.
                const uint32_t dx = uint32_t((px >> 9) & 0x7F), dy = uint32_t((py >> 9) & 0x7F);
                uint32_t pixel = 0;
                for (int c = 0; c < 4; ++c) {
                    // The four weights add up to 128 * 128. Halfway in both directions each is 64
                    // * 64 = 4096, a quarter of the total.
                    const uint32_t sum =
                        channel(a[0], c) * (128 - dx) * (128 - dy) + channel(a[1], c) * dx * (128 - dy) +
                        channel(a[kW], c) * (128 - dx) * dy + channel(a[kW + 1], c) * dx * dy;
                    pixel |= (sum >> 14) << (8 * c);
                }
                expected[std::size_t(i)] = pixel;
            }
            EXPECT_EQ(out, expected) << "step (" << step[0] << ", " << step[1] << "), count " << count;
        }
    }
}

TEST_F(NeonKernels, PremultipliedRowsAreThePortableOnes) {
    for (int count = 0; count <= 27; ++count) {
        const std::vector<uint32_t> straight = randomPixels(m_rng, count, false);
        std::vector<uint8_t> in(straight.size() * 4);
        for (std::size_t i = 0; i < straight.size(); ++i)
            for (int c = 0; c < 4; ++c)
                in[i * 4 + std::size_t(c)] = channel(straight[i], c);
        // In place, as the decoder converts, and into a buffer of its own.
        for (bool inPlace : {false, true}) {
            std::vector<uint8_t> buffer = in, separate(in.size(), 0xAB);
            uint8_t* out = inPlace ? buffer.data() : separate.data();
            // Starts from what the output buffer holds before the call, so the bytes past the
            // converted pixels are checked as untouched in both modes.
            std::vector<uint8_t> expected = inPlace ? in : separate;
            const std::size_t done = premultiplyRowNeon(buffer.data(), out, std::size_t(count));
            ASSERT_EQ(done, std::size_t(count / 8 * 8));
            for (std::size_t i = 0; i < done; ++i) {
                // Read from `in`, because an in-place run has already overwritten `buffer`.
                const uint8_t* p = in.data() + i * 4;
                uint8_t* e = expected.data() + i * 4;
                // Bytes 0 and 2 trade places as they are multiplied, and the alpha is copied as it
                // is.
                e[0] = mulByte(p[2], p[3]);
                e[1] = mulByte(p[1], p[3]);
                e[2] = mulByte(p[0], p[3]);
                e[3] = p[3];
            }
            EXPECT_EQ(inPlace ? buffer : separate, expected)
                << "count " << count << (inPlace ? ", in place" : "");
        }
    }
}

} // namespace
