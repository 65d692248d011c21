// The plain-PNG decoder against libpng's own reading of the same bytes, and what it leaves to the general
// decoder.
#include "fw/image/PlainPng.h"
#include "fw/image/Premultiply.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace fw;

namespace {

using Bytes = std::vector<uint8_t>;

// What to encode: the tests change a field or two and leave the rest. The default is 5 × 4 RGBA,
// 20 pixels, and the limit of 19 in the refusal test counts on that size.
struct Recipe {
    int width = 5;
    int height = 4;
    int colorType = PNG_COLOR_TYPE_RGBA;
    int filters = PNG_ALL_FILTERS;
    int interlace = PNG_INTERLACE_NONE;
    // Small buffers split the compressed pixels over several chunks.
    std::size_t chunkBytes = 8192;
    bool transparentColour = false;
};

// Any type but RGB and RGBA counts as one byte per pixel, which fits 8-bit grey. expected() reads
// three samples per pixel, so grey recipes must stay out of it.
int channelsOf(int colorType) {
    return colorType == PNG_COLOR_TYPE_RGBA ? 4 : colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
}

// Straight samples from few values, so that the predictors often tie, and from all; alphas of 0, 255 and
// between.
Bytes samplesFor(const Recipe& recipe, unsigned seed) {
    std::mt19937 random(seed);
    const int channels = channelsOf(recipe.colorType);
    Bytes samples(std::size_t(recipe.width) * recipe.height * channels);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = uint8_t(random() % 2 ? random() % 4 * 64 : random());
    // Alphas sit at indices 3, 7, 11, 15 and so on, so i % 12 runs through 3, 7, 11: of every
    // three pixels one is fully transparent, one opaque, and the third keeps its random alpha.
    if (channels == 4)
        for (std::size_t i = 3; i < samples.size(); i += 4)
            samples[i] = uint8_t(i % 12 == 3 ? 0 : i % 12 == 7 ? 255 : samples[i]);
    return samples;
}

Bytes encode(const Recipe& recipe, const Bytes& samples) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng takes plain function pointers, so the lambdas capture nothing and reach the output
    // vector through the io pointer. Flushing has nothing to do for a vector.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t count) {
            auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + count);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, recipe.width, recipe.height, 8, recipe.colorType, recipe.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, recipe.filters);
    png_set_compression_buffer_size(png, recipe.chunkBytes);
    png_color_16 key{};
    if (recipe.transparentColour) png_set_tRNS(png, info, nullptr, 0, &key);
    std::vector<png_bytep> rows(recipe.height);
    const std::size_t stride = std::size_t(recipe.width) * channelsOf(recipe.colorType);
    for (int y = 0; y < recipe.height; ++y)
        rows[y] = const_cast<png_bytep>(samples.data() + y * stride);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// What the pixels must be: the samples as straight RGBA, or as premultiplied a8r8g8b8 words.
Bytes expected(const Recipe& recipe, const Bytes& samples, PixelLayout layout) {
    const int channels = channelsOf(recipe.colorType);
    Bytes out;
    for (std::size_t i = 0; i < samples.size(); i += channels) {
        const uint8_t r = samples[i], g = samples[i + 1], b = samples[i + 2];
        const uint8_t a = channels == 4 ? samples[i + 3] : 255;
        if (layout == PixelLayout::StraightRgba) {
            out.insert(out.end(), {r, g, b, a});
        } else {
            const uint32_t word = premultipliedPixel(r, g, b, a);
            // The word goes out low byte first, as it lies in little-endian memory: opaque (1, 2,
            // 3) is 0xFF010203 and becomes the bytes 3, 2, 1, 255.
            out.insert(out.end(),
                       {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)});
        }
    }
    return out;
}

const PixelLayout kLayouts[] = {PixelLayout::StraightRgba, PixelLayout::PremultipliedArgb};

TEST(PlainPng, DecodesAsLibpngReadsForEveryFilterColourAndWidth) {
    // Single filters aim at one predictor at a time; the last entry lets libpng choose row by row.
    const int filters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB,   PNG_FILTER_UP,
                           PNG_FILTER_AVG,  PNG_FILTER_PAETH, PNG_ALL_FILTERS};
    unsigned seed = 1;
    for (int colorType : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGBA})
        for (int filter : filters)
            for (int width : {1, 3, 4, 9, 37}) {
                Recipe recipe;
                recipe.colorType = colorType;
                recipe.filters = filter;
                recipe.width = width;
                recipe.height = 6;
                // Several chunks of compressed pixels for the wider pictures.
                recipe.chunkBytes = width > 9 ? 64 : 8192;
                const Bytes samples = samplesFor(recipe, seed++);
                const Bytes png = encode(recipe, samples);
                for (PixelLayout layout : kLayouts) {
                    SCOPED_TRACE("colour " + std::to_string(colorType) + " filter " + std::to_string(filter) +
                                 " width " + std::to_string(width) + " layout " +
                                 std::to_string(int(layout)));
                    Bytes pixels;
                    int w = 0, h = 0;
                    ASSERT_TRUE(decodePlainPng(png.data(), png.size(), 1u << 20, layout, pixels, w, h));
                    EXPECT_EQ(w, width);
                    EXPECT_EQ(h, 6);
                    EXPECT_EQ(pixels, expected(recipe, samples, layout));
                }
            }
}

TEST(PlainPng, PremultipliesEveryColourByEveryAlphaAsTheTextureDoes) {
    Recipe recipe;
    recipe.width = 256;
    recipe.height = 256;
    // Row c, column a. As c runs through 0 to 255, 255 - c and c ^ 0x5A also take each byte value
    // once, so all three channels meet every alpha: row 1 holds the colour (1, 254, 0x5B).
    Bytes samples(std::size_t(256) * 256 * 4);
    for (int c = 0; c < 256; ++c)
        for (int a = 0; a < 256; ++a) {
            uint8_t* p = &samples[(std::size_t(c) * 256 + a) * 4];
            p[0] = uint8_t(c);
            p[1] = uint8_t(255 - c);
            p[2] = uint8_t(c ^ 0x5A);
            p[3] = uint8_t(a);
        }
    const Bytes png = encode(recipe, samples);
    Bytes pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(
        decodePlainPng(png.data(), png.size(), 1u << 20, PixelLayout::PremultipliedArgb, pixels, w, h));
    EXPECT_EQ(pixels, expected(recipe, samples, PixelLayout::PremultipliedArgb));
}

// A refusal has to return false and leave the output vector and both sizes as the caller had them,
// so that another decoder can take over.
TEST(PlainPng, LeavesOtherAndDamagedPicturesUntouched) {
    Recipe plain;
    const Bytes good = encode(plain, samplesFor(plain, 7));
    auto variant = [](auto change) {
        Recipe recipe;
        change(recipe);
        return encode(recipe, samplesFor(recipe, 9));
    };
    // The offsets below need a file this long: 20 bytes from either end, and the 12 of the end
    // chunk.
    ASSERT_GT(good.size(), 40u);
    Bytes badPixels = good;
    // The file ends with the 12-byte IEND chunk, and before it comes the 4-byte CRC of the last
    // IDAT. So size - 20 is the first byte of the Adler-32 that closes the zlib stream: the
    // deflated data is intact and only the checksums disagree.
    badPixels.at(badPixels.size() - 20) ^= 0x5A;
    Bytes badHeader = good;
    // Bytes 20 to 23 hold the height, after the 8-byte signature, the chunk's length and type, and
    // the width. The flip turns 4 into 0x01000004 and leaves the IHDR CRC stale.
    badHeader.at(20) ^= 0x01;
    struct Case {
        const char* name;
        Bytes bytes;
        uint64_t maxPixels;
    };
    // The last four entries cut the file in half, drop the 12 bytes of IEND, allow 19 pixels for a
    // picture of 20, and shift the signature by a byte.
    const Case cases[] = {
        {"grey", variant([](Recipe& r) { r.colorType = PNG_COLOR_TYPE_GRAY; }), 1u << 20},
        {"interlaced", variant([](Recipe& r) { r.interlace = PNG_INTERLACE_ADAM7; }), 1u << 20},
        {"transparent colour", variant([](Recipe& r) {
             r.colorType = PNG_COLOR_TYPE_RGB;
             r.transparentColour = true;
         }),
         1u << 20},
        {"pixels damaged", badPixels, 1u << 20},
        {"header damaged", badHeader, 1u << 20},
        {"cut in the pixels", Bytes(good.begin(), good.begin() + good.size() / 2), 1u << 20},
        {"no end chunk", Bytes(good.begin(), good.end() - 12), 1u << 20},
        {"over the limit", good, 19},
        {"not a PNG", Bytes(good.begin() + 1, good.end()), 1u << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Recognisable values: a refusal that cleared the vector or set the size early would show.
        Bytes pixels = {1, 2, 3, 4};
        int w = -1, h = -1;
        EXPECT_FALSE(decodePlainPng(c.bytes.data(), c.bytes.size(), c.maxPixels,
                                    PixelLayout::PremultipliedArgb, pixels, w, h));
        EXPECT_EQ(pixels, (Bytes{1, 2, 3, 4}));
        EXPECT_EQ(w, -1);
        EXPECT_EQ(h, -1);
    }
}

} // namespace
