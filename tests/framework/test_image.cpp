/*
 * Tests the path of a picture from encoded bytes to pixels: PNG and JPEG data decoded into
 * straight-alpha images, images premultiplied into textures, textures shared through a cache, and
 * surfaces read back and saved. The helpers at the start build the encoded input in memory, some
 * of it whole and some cut, corrupted or claiming huge sizes, so that tests can state exact pixels
 * and log lines. The replaced global operators new feed a static high-water mark, which shows
 * whether a refused picture caused a large allocation. File tests write into a temporary directory
 * and look names up through a content root placed over it. Objects from create() are also held by
 * the autorelease pool, so some tests drain it before they look at live bytes or unused textures.
 */
#include "fw/base/AutoreleasePool.h"
#include "fw/base/Log.h"
#include "fw/base/RefPtr.h"
#include "fw/image/Image.h"
#include "fw/image/Premultiply.h"
#include "fw/image/Texture.h"
#include "fw/image/TextureCache.h"
#include "fw/render/Surface.h"
#include "fw/scene/Scene.h"
#include "fw/scene/Sprite.h"
#include "fw/testing/ContentRootScope.h"
#include "fw/testing/Harness.h"
#include "fw/testing/LogCapture.h"
#include "fw/testing/TemporaryDirectory.h"
#include "support/ImageFiles.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <jpeglib.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

using namespace fw;
namespace fs = std::filesystem;

namespace {
// Declared ahead of its definition because the operators below must stand at global scope and call
// it, while the class it forwards to comes much later in another block of the same unnamed
// namespace.
void recordAllocation(std::size_t size);
} // namespace

// Every plain and nothrow form is replaced, so that a sanitizer's own forms never meet these.
void* operator new(std::size_t size) {
    // Noted before the memory is asked for, so a huge request counts even when malloc refuses it.
    recordAllocation(size);
    // A request for 0 bytes becomes 1, because malloc(0) may return null, which here would be
    // taken for running out of memory.
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
// Goes through the plain form, so an array request is recorded there, once, with its full size.
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
// Records like the throwing form, but hands malloc's null to the caller, since this form may not
// throw.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    recordAllocation(size);
    return std::malloc(size ? size : 1);
}
// Forwards to the nothrow form above, which does the recording, so it must not record again
// itself.
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
// Inlined into callers, these free what the forms above allocated, which g++ cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

// Objects made by create() outside a harness wait in the autorelease pool; drained once every test has run.
class DrainAutoreleasePool : public ::testing::Environment {
public:
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
};
// The variable exists for its initializer: it registers the environment while statics are set up,
// before the tests run. GoogleTest takes ownership of the object and deletes it, so nothing here
// may.
const ::testing::Environment* const kDrainAutoreleasePool =
    ::testing::AddGlobalTestEnvironment(new DrainAutoreleasePool);

using Bytes = std::vector<uint8_t>;
using Rgba = std::vector<uint8_t>;

using fw::testing::ContentRootScope;
using fw::testing::LogCapture;
using fw::testing::TemporaryDirectory;

// Creates the parent folders first, so tests can name files in folders that don't exist yet.
void writeFile(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // whole file is on disk when the function returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// ---- PNG files made with libpng directly, in any colour type

using imagefiles::encodePng;
using imagefiles::PngRecipe;

// A 4x4 picture whose red channel counts up by 15 per pixel, so that a pixel's place can be told
// from its colour: the last one, i = 15, has red 225.
Bytes validPng() {
    PngRecipe recipe;
    recipe.width = 4;
    recipe.height = 4;
    for (int i = 0; i < 16; ++i)
        recipe.samples.insert(recipe.samples.end(), {unsigned(i * 15), 100, 200, 255});
    return encodePng(recipe);
}

// Highest byte first, the order PNG uses for its numbers: 16385 (0x4001) is written as 0, 0, 0x40,
// 0x01.
void appendBigEndian(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// Writes length, type, data and checksum. `type` must have at least four characters, as exactly
// four are read from it.
void appendPngChunk(Bytes& out, const char* type, const Bytes& data) {
    // The length counts the data alone, not the type or the checksum.
    appendBigEndian(out, uint32_t(data.size()));
    Bytes chunk(type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    out.insert(out.end(), chunk.begin(), chunk.end());
    // The checksum covers type and data but not the length, which is why those two are gathered in
    // one buffer first. With a right checksum, a decoder that refuses the chunk does so for its
    // contents.
    appendBigEndian(out, uint32_t(crc32(0, chunk.data(), uInt(chunk.size()))));
}

// A PNG that stops right after its header (8-bit RGBA), claiming the given size.
Bytes pngHeaderOnly(uint32_t width, uint32_t height, int interlace = PNG_INTERLACE_NONE) {
    // The eight signature bytes that open a PNG file.
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    // Bit depth 8, colour type 6 (RGBA), compression 0, filter 0, then the interlace method. With
    // the two sizes that makes the 13 bytes an IHDR chunk must have.
    header.insert(header.end(), {8, 6, 0, 0, uint8_t(interlace)});
    appendPngChunk(out, "IHDR", header);
    return out;
}

// A whole interlaced PNG claiming the given size whose one IDAT chunk holds a few compressed bytes.
Bytes interlacedPngWithTinyData(uint32_t width, uint32_t height) {
    Bytes out = pngHeaderOnly(width, height, PNG_INTERLACE_ADAM7);
    // Sixteen zero bytes make a valid zlib stream that is far shorter than the rows of the large
    // sizes the tests claim.
    const Bytes raw(16, 0);
    Bytes compressed(compressBound(uLong(raw.size())));
    // compress() reads the room available from `size` and stores the length it used there, so it
    // must be set before the call and the buffer cut to it afterwards.
    uLongf size = uLongf(compressed.size());
    EXPECT_EQ(compress(compressed.data(), &size, raw.data(), uLong(raw.size())), Z_OK);
    compressed.resize(size);
    appendPngChunk(out, "IDAT", compressed);
    appendPngChunk(out, "IEND", {});
    return out;
}

// ---- JPEG files made with libjpeg: top half one colour, bottom half another

struct TwoColourJpeg {
    // The fields are filled by position in the tests' brace lists, so their order matters to those
    // callers.
    J_COLOR_SPACE colorSpace = JCS_RGB;
    int components = 3;
    bool adobeMarker = true;
    bool progressive = false;
    // One pixel's samples in the file's own colour space. Both colours need exactly `components`
    // values: more would spill into the next pixel or past the row's end, fewer would leave
    // samples unset.
    std::vector<uint8_t> top;
    std::vector<uint8_t> bottom;
};

// Half of it, 16, is a multiple of JPEG's 8-pixel blocks and of the 16-pixel units of halved
// chroma, so no block holds both colours and each half stays nearly flat.
constexpr int kJpegSide = 32;

Bytes encodeJpeg(const TwoColourJpeg& jpeg) {
    imagefiles::JpegRecipe recipe;
    recipe.width = kJpegSide;
    recipe.height = kJpegSide;
    recipe.colorSpace = jpeg.colorSpace;
    recipe.components = jpeg.components;
    recipe.adobeMarker = jpeg.adobeMarker;
    recipe.progressive = jpeg.progressive;
    // Captures the recipe by reference, which holds because the encoder below is done with the
    // callback before this function returns.
    recipe.fillRow = [&jpeg](unsigned y, Bytes& row) {
        // Rows 0 to 15 get the top colour, rows 16 to 31 the bottom one.
        const std::vector<uint8_t>& colour = y < kJpegSide / 2 ? jpeg.top : jpeg.bottom;
        // Writes into the row without resizing it, so the row must arrive with width times
        // components bytes: 96 for RGB.
        for (int x = 0; x < kJpegSide; ++x)
            std::copy(colour.begin(), colour.end(), row.begin() + x * jpeg.components);
    };
    return imagefiles::encodeJpeg(recipe);
}

// A baseline RGB file, reddish above and bluish below, used where a test needs a JPEG that
// decodes.
Bytes validJpeg() {
    return encodeJpeg({JCS_RGB, 3, true, false, {200, 30, 30}, {30, 30, 200}});
}

// Rewrites the frame header's size (height, width) of a JPEG.
Bytes withJpegSize(Bytes jpeg, uint16_t width, uint16_t height) {
    // Scans byte by byte for the frame header. The bound keeps the furthest write, at i + 8,
    // inside the buffer, and a file too short for that skips the loop.
    for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
        // 0xC0 starts a baseline frame and 0xC2 a progressive one. After the two marker bytes come
        // a two-byte length and one byte of precision, so height begins at i + 5 and width at i +
        // 7, each high byte first.
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = uint8_t(height >> 8);
            jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8);
            jpeg[i + 8] = uint8_t(width);
            return jpeg;
        }
    }
    // Marks the test as failed but lets it go on with the unchanged bytes, as a helper that
    // returns a value can't use the ASSERT macros.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// A small grey JPEG whose frame header claims the given size and whose compressed pixels stop after
// `entropyBytes` bytes at the end-of-image marker, as a file cut short and closed would.
Bytes jpegEndingAtMarker(uint16_t width, uint16_t height, std::size_t entropyBytes) {
    imagefiles::JpegRecipe recipe;
    recipe.width = kJpegSide;
    recipe.height = kJpegSide;
    // One component means the file has a single, short scan header and no chroma planes.
    recipe.colorSpace = JCS_GRAYSCALE;
    recipe.components = 1;
    recipe.quality = 90;
    recipe.optimizeCoding = true; // small Huffman tables keep the file near 150 bytes
    recipe.jfifHeader = false;
    // A busy pattern, so that the compressed pixels are longer than what is kept of them.
    recipe.fillRow = [](unsigned y, Bytes& row) {
        // The sum is cut to its low eight bits, which makes neighbours jump about: x = 1, y = 1
        // gives 231, while x = 2, y = 1 gives 311, stored as 55.
        for (int x = 0; x < kJpegSide; ++x)
            row[std::size_t(x)] = uint8_t(x * 73 + int(y) * 151 + x * int(y) * 7);
    };
    // The size is changed after encoding, so the compressed data still describes 32x32 pixels
    // whatever the header claims. JPEG has no checksum over the header that would give this away.
    Bytes jpeg = withJpegSize(imagefiles::encodeJpeg(recipe), width, height);

    const Bytes startOfScan = {0xFF, 0xDA};
    std::size_t at = std::size_t(
        std::search(jpeg.begin(), jpeg.end(), startOfScan.begin(), startOfScan.end()) - jpeg.begin());
    // search() gives the end of the file when there is no scan marker, so this one test covers
    // both a missing marker and one too near the end to have a length after it.
    if (at + 4 >= jpeg.size()) {
        ADD_FAILURE() << "no scan";
        return jpeg;
    }
    // The length after the marker counts its own two bytes but not the marker. For this
    // one-component scan it is 8, so the compressed pixels start at `at` + 10.
    std::size_t scanData = at + 2 + ((std::size_t(jpeg[at + 2]) << 8) | jpeg[at + 3]);
    // The last two bytes are the end-of-image marker. Without this check a large `entropyBytes`
    // could make resize() keep that marker or add zeroes, and the file would no longer be a cut
    // one.
    EXPECT_LT(scanData + entropyBytes, jpeg.size() - 2) << "the scan is shorter than what is kept";
    jpeg.resize(scanData + entropyBytes);
    // Ends the file with a proper end-of-image marker, so the decoder meets a finished file with
    // too few pixels and not a sudden end of input.
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

// The file cut in the middle of its compressed pixels: the PNG's first IDAT chunk or the JPEG's first scan.
Bytes truncatedInPixels(const Bytes& file) {
    // Gives the offset of the first match, or the file's size when there is none, which the
    // callers below test for.
    auto find = [&file](const Bytes& marker) {
        return std::size_t(std::search(file.begin(), file.end(), marker.begin(), marker.end()) -
                           file.begin());
    };
    std::size_t begin = 0;
    std::size_t end = 0;
    // Goes by the bytes, with the same detection the tests check elsewhere; whatever isn't a PNG
    // is taken to be a JPEG.
    if (Image::detectFormat(file.data(), file.size()) == ImageFormat::Png) {
        std::size_t at = find({'I', 'D', 'A', 'T'});
        if (at >= file.size()) return file;
        begin = at + 4;
        // `at` is where the chunk's type starts, so its length sits in the four bytes before. Only
        // the low two are read, which is enough for a chunk under 65536 bytes such as those of the
        // small pictures used here.
        end = begin + ((std::size_t(file[at - 2]) << 8) | file[at - 1]);
    } else {
        std::size_t at = find({0xFF, 0xDA});
        if (at + 4 >= file.size()) return file;
        // Skips the scan header by its own length, which includes the two length bytes but not the
        // marker.
        begin = at + 2 + ((std::size_t(file[at + 2]) << 8) | file[at + 3]);
        end = file.size() - 2; // before the end-of-image marker
    }
    EXPECT_LT(begin + 2, end) << "no compressed pixels to cut";
    // Keeps everything up to the middle of the compressed bytes: with data from 50 to 90 the file
    // is cut to 70 bytes. The headers stay whole, so the decoder gets as far as the pixels before
    // it fails.
    return Bytes(file.begin(), file.begin() + std::ptrdiff_t(begin + (end - begin) / 2));
}

// Counts on rows lying one after another without padding, four bytes a pixel: in a picture 4 wide,
// pixel (3, 3) starts at byte 60. The coordinates aren't checked, so they must lie inside the
// picture.
Rgba pixelAt(const Image& image, int x, int y) {
    const uint8_t* p = image.getData() + (std::size_t(y) * image.getWidth() + x) * 4;
    return Rgba(p, p + 4);
}

// The largest single request to the operators new at the top of this file made while it lives.
class LargestAllocation {
public:
    // Cleared before watching begins, so an earlier use can't leave its value behind. The state is
    // static and shared by all instances, so two of them must not live at the same time.
    LargestAllocation() {
        s_largest = 0;
        s_watching = true;
    }
    ~LargestAllocation() { s_watching = false; }
    // Can be read while the object still lives, and tells the largest single request so far, not a
    // total.
    [[nodiscard]] std::size_t bytes() const { return s_largest; }

    // Runs inside operator new, so it must not allocate itself, or it would call itself without
    // end. Atomics are used because any thread may allocate.
    static void record(std::size_t size) {
        if (!s_watching) return;
        std::size_t seen = s_largest.load();
        // When the exchange fails, `seen` is reloaded with the current value. The loop therefore
        // ends once this size is stored or another thread has stored one at least as large.
        while (size > seen && !s_largest.compare_exchange_weak(seen, size)) {
        }
    }

private:
    // Both atomics are set from constants before any code runs, so operator new can use them even
    // while other statics are still being constructed.
    static inline std::atomic<bool> s_watching{false};
    static inline std::atomic<std::size_t> s_largest{0};
};

// Turns a failed decode into a null pointer, so that one ASSERT_TRUE on the result covers it.
// Tests that look at the image after a failure call initWithImageData themselves.
RefPtr<Image> decoded(const Bytes& bytes) {
    RefPtr<Image> image = Image::create();
    if (!image->initWithImageData(bytes.data(), bytes.size())) return nullptr;
    return image;
}

// Stands after the class because it needs the full definition, and in the unnamed namespace so
// that it is the function declared at the top.
void recordAllocation(std::size_t size) {
    LargestAllocation::record(size);
}

} // namespace

// ---- Image: PNG

TEST(ImagePng, EncodeDecodeRoundTripKeepsStraightAlpha) {
    // Colour under alpha 0 and partial alpha must survive exactly: pictures are straight alpha.
    const Rgba pixels = {255, 0,  0,  255, 0,   255, 0,   128, 0, 0, 255, 0,
                         12,  34, 56, 1,   255, 255, 255, 254, 0, 0, 0,   0};
    RefPtr<Image> source = Image::create();
    // The pixels are 3 wide and 2 high, 24 bytes; among them are colours under alpha 0 and alpha
    // 1, which a trip through premultiplied form would lose.
    ASSERT_TRUE(source->initWithRawData(pixels.data(), 3, 2));
    Bytes png = source->encodePNG();
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(Image::detectFormat(png.data(), png.size()), ImageFormat::Png);

    RefPtr<Image> back = decoded(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getWidth(), 3);
    EXPECT_EQ(back->getHeight(), 2);
    EXPECT_EQ(Rgba(back->getData(), back->getData() + back->getDataLen()), pixels);
    // Decoded from memory, so there is no path to report.
    EXPECT_EQ(back->getFilePath(), "");
}

TEST(ImagePng, EveryColourTypeBecomesRgba8) {
    struct Case {
        const char* name;
        PngRecipe recipe;
        Rgba expected; // both pixels of a 2x1 picture
    };
    // Fills in a picture two pixels wide and leaves the height at the recipe's default, which the
    // loop below expects to be 1. Samples are given in the file's own depth, not as bytes.
    auto recipe = [](int colorType, int bitDepth, std::vector<unsigned> samples) {
        PngRecipe s;
        s.width = 2;
        s.colorType = colorType;
        s.bitDepth = bitDepth;
        s.samples = std::move(samples);
        return s;
    };
    std::vector<Case> cases;
    cases.push_back({"rgb8",
                     recipe(PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 250, 128, 0}),
                     {10, 20, 30, 255, 250, 128, 0, 255}});
    cases.push_back(
        {"rgba8", recipe(PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 4, 5, 6, 7, 0}), {1, 2, 3, 4, 5, 6, 7, 0}});
    cases.push_back(
        {"grey8", recipe(PNG_COLOR_TYPE_GRAY, 8, {77, 255}), {77, 77, 77, 255, 255, 255, 255, 255}});
    // Low depths are stretched to the full range: the one-bit sample 1 becomes 255, and in the
    // next case the four-bit 0x3 becomes 3 * 17 = 0x33.
    cases.push_back({"grey1", recipe(PNG_COLOR_TYPE_GRAY, 1, {1, 0}), {255, 255, 255, 255, 0, 0, 0, 255}});
    cases.push_back(
        {"grey4", recipe(PNG_COLOR_TYPE_GRAY, 4, {0x3, 0xF}), {0x33, 0x33, 0x33, 255, 255, 255, 255, 255}});
    cases.push_back({"grey alpha8",
                     recipe(PNG_COLOR_TYPE_GRAY_ALPHA, 8, {77, 128, 0, 0}),
                     {77, 77, 77, 128, 0, 0, 0, 0}});
    // Sixteen-bit samples must be scaled with rounding, not cut to their high byte. 0xFF00 tells
    // the two apart: 65280 / 257 rounds to 254, while its high byte is 255.
    cases.push_back({"rgb16",
                     recipe(PNG_COLOR_TYPE_RGB, 16, {0xFFFF, 0x8080, 0, 0x0101, 0x7F7F, 0xFF00}),
                     {255, 128, 0, 255, 1, 127, 254, 255}});
    cases.push_back({"rgba16",
                     recipe(PNG_COLOR_TYPE_RGBA, 16, {0xFFFF, 0, 0, 0x8080, 0, 0, 0xFFFF, 0xFFFF}),
                     {255, 0, 0, 128, 0, 0, 255, 255}});
    cases.push_back({"grey alpha16",
                     recipe(PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0x4040, 0xFFFF, 0xFFFF, 0}),
                     {64, 64, 64, 255, 255, 255, 255, 0}});

    // Samples here are indexes into the palette, and paletteAlpha may be shorter than the palette.
    PngRecipe palette = recipe(PNG_COLOR_TYPE_PALETTE, 8, {0, 1});
    palette.palette = {{255, 0, 0}, {0, 0, 255}};
    palette.paletteAlpha = {0x40}; // the second entry has no alpha value: opaque
    cases.push_back({"palette8 tRNS", palette, {255, 0, 0, 0x40, 0, 0, 255, 255}});

    // Two four-bit indexes share one byte, and entry 1 is left unused, so wrongly unpacked or
    // swapped indexes show up in the colours.
    PngRecipe palette4 = recipe(PNG_COLOR_TYPE_PALETTE, 4, {2, 0});
    palette4.palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    cases.push_back({"palette4", palette4, {7, 8, 9, 255, 1, 2, 3, 255}});

    // Here one colour stands for transparent in place of an alpha channel. The matching pixel
    // keeps its colour and gets alpha 0, and the other gets 255.
    PngRecipe greyKey = recipe(PNG_COLOR_TYPE_GRAY, 16, {0x1111, 0x2222});
    greyKey.transparentColor = true;
    greyKey.transparent.gray = 0x1111;
    cases.push_back({"grey16 tRNS", greyKey, {0x11, 0x11, 0x11, 0, 0x22, 0x22, 0x22, 255}});

    // The same with three channels; this time the second pixel matches, so a fixed position can't
    // pass both cases.
    PngRecipe rgbKey = recipe(PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6});
    rgbKey.transparentColor = true;
    rgbKey.transparent.red = 4;
    rgbKey.transparent.green = 5;
    rgbKey.transparent.blue = 6;
    cases.push_back({"rgb8 tRNS", rgbKey, {1, 2, 3, 255, 4, 5, 6, 0}});

    for (const Case& c : cases) {
        // Adds the case's name to failure messages. The ASSERTs inside the loop leave the whole
        // test, so the later cases don't run after one of them fails.
        SCOPED_TRACE(c.name);
        RefPtr<Image> image = decoded(encodePng(c.recipe));
        ASSERT_TRUE(image);
        ASSERT_EQ(image->getWidth(), 2);
        ASSERT_EQ(image->getHeight(), 1);
        EXPECT_EQ(Rgba(image->getData(), image->getData() + image->getDataLen()), c.expected);
    }
}

TEST(ImagePng, InterlacedRowsComeTopFirst) {
    PngRecipe recipe;
    // 7x9 doesn't fit Adam7's 8x8 pattern either way: it is narrower and one row taller, so the
    // passes have uneven widths and heights.
    recipe.width = 7;
    recipe.height = 9;
    recipe.colorType = PNG_COLOR_TYPE_RGB;
    recipe.interlace = PNG_INTERLACE_ADAM7;
    // Red tells the column and green the row, up to 180 and 200, so they fit a byte and no two
    // pixels are alike. A row or column put in the wrong place is therefore seen.
    for (int y = 0; y < recipe.height; ++y)
        for (int x = 0; x < recipe.width; ++x)
            recipe.samples.insert(recipe.samples.end(), {unsigned(x * 30), unsigned(y * 25), 7});
    RefPtr<Image> image = decoded(encodePng(recipe));
    ASSERT_TRUE(image);
    for (int y = 0; y < recipe.height; ++y)
        for (int x = 0; x < recipe.width; ++x)
            ASSERT_EQ(pixelAt(*image, x, y), (Rgba{uint8_t(x * 30), uint8_t(y * 25), 7, 255}))
                << x << "," << y;
}

// ---- Image: JPEG

TEST(ImageJpeg, DecodesColourSpacesToOpaqueRgba) {
    struct Case {
        const char* name;
        TwoColourJpeg recipe;
        // Expected colours have three channels; alpha is checked apart because it must be exact.
        Rgba top;
        Rgba bottom;
    };
    // The expected CMYK colours follow from ink times black. In the Adobe form 255, 255, 255, 128
    // gives 255 * 128 / 255 = 128 in each channel; the plain form says the same as 0, 0, 0, 127,
    // that is 255 * (255 - 127) / 255 = 128.
    const Case cases[] = {
        {"rgb", {JCS_RGB, 3, true, false, {220, 40, 30}, {20, 60, 200}}, {220, 40, 30}, {20, 60, 200}},
        {"rgb progressive",
         {JCS_RGB, 3, true, true, {220, 40, 30}, {20, 60, 200}},
         {220, 40, 30},
         {20, 60, 200}},
        {"grey", {JCS_GRAYSCALE, 1, true, false, {200}, {40}}, {200, 200, 200}, {40, 40, 40}},
        // Adobe files store CMYK inverted: 255 means no ink.
        {"cmyk adobe",
         {JCS_CMYK, 4, true, false, {255, 0, 0, 255}, {255, 255, 255, 128}},
         {255, 0, 0},
         {128, 128, 128}},
        {"cmyk plain",
         {JCS_CMYK, 4, false, false, {0, 255, 255, 0}, {0, 0, 0, 127}},
         {255, 0, 0},
         {128, 128, 128}},
    };
    // JPEG loses a little in rounding and colour conversion, so colours are compared within 6
    // steps and not exactly.
    constexpr int kTolerance = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes jpeg = encodeJpeg(c.recipe);
        ASSERT_EQ(Image::detectFormat(jpeg.data(), jpeg.size()), ImageFormat::Jpeg);
        RefPtr<Image> image = decoded(jpeg);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->getWidth(), kJpegSide);
        ASSERT_EQ(image->getHeight(), kJpegSide);
        // Rows 2, 13, 19 and 30: two in each half, none next to the border at 16, where the
        // colours may bleed into each other.
        for (int y : {2, kJpegSide / 2 - 3, kJpegSide / 2 + 3, kJpegSide - 2}) {
            const Rgba& expected = y < kJpegSide / 2 ? c.top : c.bottom;
            Rgba actual = pixelAt(*image, kJpegSide / 2, y);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(actual[i], expected[i], kTolerance) << "row " << y << " channel " << i;
            EXPECT_EQ(actual[3], 255);
        }
    }
}

// ---- Image: format detection and bad input

TEST(ImageFormatDetection, RecognisesBytesNotNames) {
    // The cut signatures below show where recognition starts: a PNG needs all eight of its first
    // bytes, and the two bytes 0xFF 0xD8 aren't enough for a JPEG.
    Bytes png = validPng();
    Bytes jpeg = validJpeg();
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    struct Case {
        const char* name;
        Bytes bytes;
        ImageFormat expected;
    };
    const Case cases[] = {
        {"png", png, ImageFormat::Png},
        {"jpeg", jpeg, ImageFormat::Jpeg},
        {"png signature only", Bytes(png.begin(), png.begin() + 8), ImageFormat::Png},
        {"png signature cut", Bytes(png.begin(), png.begin() + 7), ImageFormat::Unknown},
        {"jpeg two bytes", {0xFF, 0xD8}, ImageFormat::Unknown},
        {"gif", gif, ImageFormat::Unknown},
        {"empty", {}, ImageFormat::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Image::detectFormat(c.bytes.data(), c.bytes.size()), c.expected);
    }
    // A null pointer must give Unknown even when the size claims there are bytes to read.
    EXPECT_EQ(Image::detectFormat(nullptr, 10), ImageFormat::Unknown);

    // The file name's extension says nothing.
    TemporaryDirectory dir("fw-image");
    ASSERT_TRUE(dir.isValid());
    // Each file has the other format's extension, so a loader that went by the name would choose
    // the wrong decoder for both.
    writeFile(dir.path() / "really_png.jpg", png);
    writeFile(dir.path() / "really_jpeg.png", jpeg);
    // From here on relative names are looked up in the temporary directory, so the files must be
    // written under it and the scope must outlive the loads.
    ContentRootScope root(dir.path().string());
    RefPtr<Image> fromPng = Image::create();
    ASSERT_TRUE(fromPng->initWithImageFile("really_png.jpg"));
    EXPECT_EQ(fromPng->getWidth(), 4);
    // The last of the 16 pixels: 15 * 15 = 225 in red.
    EXPECT_EQ(pixelAt(*fromPng, 3, 3), (Rgba{225, 100, 200, 255}));
    // The image remembers the name it was asked for, not the full path it was found at.
    EXPECT_EQ(fromPng->getFilePath(), "really_png.jpg");
    RefPtr<Image> fromJpeg = Image::create();
    ASSERT_TRUE(fromJpeg->initWithImageFile("really_jpeg.png"));
    EXPECT_EQ(fromJpeg->getWidth(), kJpegSide);
}

TEST(ImageBadInput, RefusedWithOneLogLine) {
    Bytes png = validPng();
    Bytes jpeg = validJpeg();
    Bytes corruptPng = png;
    // The end chunk takes the last 12 bytes and the checksum of the pixel data the 4 before it, so
    // the byte 20 from the end is among the last four of the data itself.
    corruptPng[png.size() - 20] ^= 0x5A; // inside the compressed pixels: the chunk check fails
    Bytes zeroes(4096, 0);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The built PNG headers have right checksums, so those are refused for their size or for
    // having no pixels. 16385 is one past 16384, the largest side tried here, and 20 bytes end a
    // PNG inside its header chunk, just after the width.
    const Case cases[] = {
        {"zero length", {}},
        {"garbage", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}},
        {"zeroes", zeroes},
        {"png signature only", Bytes(png.begin(), png.begin() + 8)},
        {"png truncated in header", Bytes(png.begin(), png.begin() + 20)},
        {"png truncated in pixels", truncatedInPixels(png)},
        {"png corrupt pixels", corruptPng},
        {"png 100000 x 100000", pngHeaderOnly(100000, 100000)},
        {"png 16385 x 1", pngHeaderOnly(16385, 1)},
        {"png 0 x 5", pngHeaderOnly(0, 5)},
        {"png 16384 x 16384 without pixels", pngHeaderOnly(16384, 16384)},
        {"jpeg signature only", {0xFF, 0xD8, 0xFF}},
        {"jpeg truncated in pixels", truncatedInPixels(jpeg)},
        {"jpeg header only", Bytes(jpeg.begin(), jpeg.begin() + 200)},
        {"jpeg 60000 x 60000", withJpegSize(jpeg, 60000, 60000)},
        {"jpeg 20000 x 32", withJpegSize(jpeg, 20000, 32)},
        {"jpeg 0 x 32", withJpegSize(jpeg, 0, 32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the count below starts at zero and belongs to this input
        // alone.
        LogCapture capture;
        RefPtr<Image> image = Image::create();
        EXPECT_FALSE(image->initWithImageData(c.bytes.data(), c.bytes.size()));
        // A refused picture must leave a new image as it was: empty, with no width taken from a
        // header that was read before the failure.
        EXPECT_TRUE(image->isEmpty());
        EXPECT_EQ(image->getWidth(), 0);
        // One line exactly: silence would hide the failure, and two would mean that two layers
        // report the same one.
        EXPECT_EQ(capture.count(), 1u);
    }
}

TEST(ImageBadInput, HostileSizesAreRefusedBeforeThePixelsAreAllocated) {
    // One column wider than 2048 x 2048, and so too large for the download limits but not for the
    // content limits. Its pixels are all zero, so the file itself is small.
    RefPtr<Image> wide = Image::create();
    ASSERT_TRUE(wide->initWithSize(2049, 2048));
    const Bytes widePng = wide->encodePNG();
    struct Case {
        const char* name;
        Bytes bytes;
        ImageLimits limits;
        const char* reason; // in the log line; null when the picture is accepted
    };
    // The reasons are parts of the log line, so each case must fail for the cause it was built
    // for. The first claims 8736 * 10529 * 4 bytes, about 368 MB, and the interlaced 16384 x 16384
    // a whole GiB. The 4096 x 4096 one is within the size limit and is refused because so few
    // bytes can't hold that many pixels.
    const Case cases[] = {
        {"jpeg claiming 8736 x 10529 in ~150 bytes", jpegEndingAtMarker(8736, 10529, 8),
         ImageLimits::content(), "too large (8736x10529"},
        {"jpeg ending at a marker", jpegEndingAtMarker(kJpegSide, kJpegSide, 8), ImageLimits::content(),
         "truncated"},
        {"jpeg 2000 x 2000 ending at a marker", jpegEndingAtMarker(2000, 2000, 8), ImageLimits::content(),
         "truncated"},
        {"interlaced png claiming 16384 x 16384", interlacedPngWithTinyData(16384, 16384),
         ImageLimits::content(), "too large (16384x16384"},
        {"interlaced png 4096 x 4096 with a tiny IDAT", interlacedPngWithTinyData(4096, 4096),
         ImageLimits::content(), "cannot come from"},
        {"png 2049 x 2048 from the network", widePng, ImageLimits::download(), "too large (2049x2048"},
        // The hook sees the pixels of pictures that are accepted.
        {"png 2049 x 2048 from the content pack", widePng, ImageLimits::content(), nullptr},
        {"jpeg within its bytes", validJpeg(), ImageLimits::download(), nullptr},
    };
    // These two checks go by position in the list, so cases added or moved above must keep entries
    // 0 and 3 where they are. They make sure that the files really are tiny.
    EXPECT_LT(cases[0].bytes.size(), 200u);
    EXPECT_LT(cases[3].bytes.size(), 100u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        RefPtr<Image> image = Image::create();
        // Made after the image and the capture, so that their own set-up isn't counted, and right
        // before the decode it is to measure.
        LargestAllocation largest;
        const bool accepted = image->initWithImageData(c.bytes.data(), c.bytes.size(), c.limits);
        if (!c.reason) {
            EXPECT_TRUE(accepted);
            // Proves that the measuring works: if the operators above missed the pixel buffer, the
            // small values in the refused cases would mean nothing.
            EXPECT_GE(largest.bytes(), image->getDataLen());
            EXPECT_GT(image->getDataLen(), 0u);
            continue;
        }
        EXPECT_FALSE(accepted);
        // Under 1 MiB. The 2000 x 2000 picture would need 16,000,000 bytes, so even a size within
        // the limits may not be allocated before the data is found too short.
        EXPECT_LT(largest.bytes(), std::size_t(1) << 20);
        // Must be an ASSERT, since the next line reads the first captured line and there has to be
        // one.
        ASSERT_EQ(capture.count(), 1u);
        EXPECT_NE(capture.lines()[0].find(c.reason), std::string::npos) << capture.lines()[0];
    }
}

TEST(ImageBadInput, FilesAreReadWithinTheContentLimits) {
    TemporaryDirectory dir("fw-image");
    ASSERT_TRUE(dir.isValid());
    RefPtr<Image> wide = Image::create();
    ASSERT_TRUE(wide->initWithSize(2049, 2048));
    ASSERT_TRUE(wide->saveToPNG(dir.file("wide.png")));
    // One column more than the 4096 x 4096 that passes the size check in the test above, so this
    // one is refused for its size and not for its short data.
    writeFile(dir.path() / "huge.png", interlacedPngWithTinyData(4097, 4096));
    ContentRootScope root(dir.path().string());
    RefPtr<Image> image = Image::create();
    EXPECT_TRUE(image->initWithImageFile("wide.png"));
    EXPECT_EQ(image->getWidth(), 2049);
    // Started only now, so it holds just what the refused file logs.
    LogCapture capture;
    EXPECT_FALSE(image->initWithImageFile("huge.png"));
    // A failure from a file names the file as well as the claimed size, which bytes decoded from
    // memory can't do.
    EXPECT_TRUE(capture.contains("huge.png: the picture is too large (4097x4096")) << capture.all();
}

TEST(ImageBadInput, FailedDecodeKeepsEarlierPixels) {
    RefPtr<Image> image = Image::create();
    // Gives the image pixels of its own first: 2 * 3 * 4 = 24 bytes, which the failed decode below
    // must leave in place along with the size.
    ASSERT_TRUE(image->initWithSize(2, 3));
    LogCapture capture;
    Bytes truncated = truncatedInPixels(validPng());
    EXPECT_FALSE(image->initWithImageData(truncated.data(), truncated.size()));
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 3);
    EXPECT_EQ(image->getDataLen(), 24u);
}

TEST(ImageFiles, MissingAndUnreadableFiles) {
    TemporaryDirectory dir("fw-image");
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.path() / "garbage.png", {1, 2, 3, 4, 5});
    // A folder named like a picture: the name exists, but there is no file to read in it.
    fs::create_directories(dir.path() / "folder.png");
    ContentRootScope root(dir.path().string());
    struct Case {
        const char* name;
        const char* logged; // expected in the one log line
    };
    const Case cases[] = {
        {"missing.png", "missing.png"}, {"folder.png", "folder.png"}, {"garbage.png", "garbage.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        RefPtr<Image> image = Image::create();
        // Missing, unreadable and undecodable files must look the same to the caller: false, an
        // empty image and one log line with the name.
        EXPECT_FALSE(image->initWithImageFile(c.name));
        EXPECT_TRUE(image->isEmpty());
        ASSERT_EQ(capture.count(), 1u);
        EXPECT_NE(capture.lines()[0].find(c.logged), std::string::npos) << capture.lines()[0];
    }
}

TEST(ImageRaw, SizesAndRawDataAreValidated) {
    LogCapture capture;
    RefPtr<Image> image = Image::create();
    ASSERT_TRUE(image->initWithSize(3, 2));
    EXPECT_EQ(image->getDataLen(), 24u);
    // A picture made by size alone starts with all bytes zero, that is fully transparent.
    EXPECT_EQ(Rgba(image->getData(), image->getData() + 24), Rgba(24, 0));
    // Zero, negative and over-long sides are refused, then a null pointer and a zero width with
    // raw data. Each adds one line to the shared capture, which makes the 5 counted below, so the
    // accepted calls must log nothing.
    EXPECT_FALSE(image->initWithSize(0, 2));
    EXPECT_FALSE(image->initWithSize(2, -1));
    EXPECT_FALSE(image->initWithSize(16385, 1));
    const uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_FALSE(image->initWithRawData(nullptr, 1, 1));
    EXPECT_FALSE(image->initWithRawData(pixel, 0, 1));
    EXPECT_EQ(capture.count(), 5u);
    // The image still takes good data after all the refusals.
    ASSERT_TRUE(image->initWithRawData(pixel, 1, 1));
    EXPECT_EQ(pixelAt(*image, 0, 0), (Rgba{1, 2, 3, 4}));
    // An image without pixels encodes to no bytes at all rather than to an empty PNG.
    EXPECT_TRUE(Image::create()->encodePNG().empty());
}

TEST(ImageSave, WritesAtomicallyAndReportsBadDirectories) {
    TemporaryDirectory dir("fw-image");
    ASSERT_TRUE(dir.isValid());
    const Rgba pixels = {9, 8, 7, 6, 5, 4, 3, 2};
    RefPtr<Image> image = Image::create();
    ASSERT_TRUE(image->initWithRawData(pixels.data(), 2, 1));
    std::string target = dir.file("out.png");
    // Puts an old file in the way, so that saving has to replace it.
    writeFile(target, {'o', 'l', 'd'});
    ASSERT_TRUE(image->saveToPNG(target));

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"out.png"}); // no temporary file left, the old one replaced
    RefPtr<Image> back = Image::create();
    // Loaded by its full path, since this test sets up no content root.
    ASSERT_TRUE(back->initWithImageFile(target));
    EXPECT_EQ(Rgba(back->getData(), back->getData() + back->getDataLen()), pixels);

    LogCapture capture;
    EXPECT_FALSE(image->saveToPNG(dir.file("no/such/dir/out.png")));
    EXPECT_EQ(capture.count(), 1u);
    // Saving must not create missing folders on the way to the target.
    EXPECT_FALSE(fs::exists(dir.path() / "no"));

    // A directory in the way: the write fails and leaves nothing behind.
    fs::create_directories(dir.path() / "taken.png");
    EXPECT_FALSE(image->saveToPNG(dir.file("taken.png")));
    // The capture still holds the line from the first failure, so two means one more.
    EXPECT_EQ(capture.count(), 2u);
    std::size_t entries = 0;
    // Counts what lies beside the saved picture. Only the folder taken.png may be there; a
    // temporary file left by the failed save would make it 2.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        entries += entry.path() != target ? 1 : 0;
    EXPECT_EQ(entries, 1u);
}

TEST(ImageSave, ReplacesTheFileWholeRatherThanRewritingIt) {
    TemporaryDirectory dir("fw-image");
    ASSERT_TRUE(dir.isValid());
    std::string target = dir.file("out.png");
    writeFile(target, Bytes(100, 'x'));
    // A second name for the old file keeps its contents if the new one is written beside it and renamed.
    fs::create_hard_link(target, dir.file("old.png"));
    RefPtr<Image> image = Image::create();
    ASSERT_TRUE(image->initWithSize(2, 2));
    ASSERT_TRUE(image->saveToPNG(target));
    // Writing into the old file itself would have changed this name's contents too, as both names
    // led to one file.
    EXPECT_EQ(fs::file_size(dir.file("old.png")), 100u);
    // The target is a new file with a single name; rewritten in place it would still count 2.
    EXPECT_EQ(fs::hard_link_count(target), 1u);
}

// ---- Texture

TEST(Texture, PremultipliesAndUnpremultipliesWithRounding) {
    struct Case {
        Rgba straight;
        uint32_t premultiplied;
        Rgba back;
    };
    // Words are alpha, red, green, blue from the top byte down, rounded to nearest. 200 at alpha
    // 128 becomes 200 * 128 / 255 = 100 (0x64), and going back gives 100 * 255 / 128 = 199, so a
    // step can be lost. At alpha 1, 127 rounds to 0 and its colour is gone.
    const Case cases[] = {
        {{255, 255, 255, 255}, 0xFFFFFFFFu, {255, 255, 255, 255}},
        {{10, 20, 30, 255}, 0xFF0A141Eu, {10, 20, 30, 255}},
        {{200, 100, 50, 0}, 0x00000000u, {0, 0, 0, 0}},
        {{200, 100, 50, 128}, 0x80643219u, {199, 100, 50, 128}},
        {{255, 0, 127, 1}, 0x01010000u, {255, 0, 0, 1}},
        {{1, 2, 3, 254}, 0xFE010203u, {1, 2, 3, 254}},
        {{128, 64, 255, 64}, 0x40201040u, {128, 64, 255, 64}},
    };
    Rgba straight;
    // All cases become one row, so that a single texture converts them side by side and pixel i
    // belongs to case i.
    for (const Case& c : cases)
        straight.insert(straight.end(), c.straight.begin(), c.straight.end());
    const int count = int(std::size(cases));
    RefPtr<Image> image = Image::create();
    ASSERT_TRUE(image->initWithRawData(straight.data(), count, 1));
    RefPtr<Texture> texture = Texture::createWithImage(*image, "strip.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelsWide(), count);
    EXPECT_EQ(texture->getPixelsHigh(), 1);
    EXPECT_EQ(texture->getFileName(), "strip.png");
    EXPECT_FALSE(texture->isOpaque());
    pixman_image_t* pixels = texture->getPixmanImage();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixman_image_get_format(pixels), PIXMAN_a8r8g8b8);
    // Indexed without the stride, which is right only because the strip has one row.
    const uint32_t* words = pixman_image_get_data(pixels);
    RefPtr<Image> back = texture->newImage();
    ASSERT_TRUE(back);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(words[i], cases[i].premultiplied);
        EXPECT_EQ(pixelAt(*back, i, 0), cases[i].back);
    }
}

// The row conversion (four pixels at a time where the core allows, one at a time for the rest) gives what
// premultipliedPixel gives for every channel and alpha, and says whether the row is opaque wherever its one
// translucent pixel lies.
TEST(Texture, RowPremultiplyIsExactForEveryChannelAndAlpha) {
    std::vector<uint8_t> rgba;
    // Every alpha with every value of red, 65536 pixels in all, while green and blue run through
    // the range in other orders, so mixed-up channels can't pass unseen.
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned c = 0; c < 256; ++c)
            rgba.insert(rgba.end(), {uint8_t(c), uint8_t(255 - c), uint8_t(c * 7), uint8_t(a)});
    // 65535 is 4 * 16383 + 3, so three pixels are left for the one-at-a-time part.
    const std::size_t count = rgba.size() / 4 - 1; // a tail past the last group of four
    std::vector<uint32_t> out(count + 1, 0xDEADBEEFu);
    EXPECT_FALSE(premultiplyRow(rgba.data(), out.data(), count));
    // Mismatches are counted and checked once, as a broken conversion would otherwise print
    // thousands of failures.
    int mismatches = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* p = rgba.data() + 4 * i;
        mismatches += out[i] != premultipliedPixel(p[0], p[1], p[2], p[3]);
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(out[count], 0xDEADBEEFu) << "nothing written past the row";
    // A row of 11 is two groups of four and a rest of three. 0 and 3 lie in the first group, 5 in
    // the second, 8 and 10 in the rest; 99 is outside, so that row stays opaque and is the only
    // one to give true.
    for (const std::size_t translucent :
         {std::size_t(0), std::size_t(3), std::size_t(5), std::size_t(8), std::size_t(10), std::size_t(99)}) {
        std::vector<uint8_t> row(11 * 4, 255);
        // 254 is the alpha closest to opaque, so a loose comparison would miss it.
        if (translucent < 11) row[4 * translucent + 3] = 254;
        std::vector<uint32_t> pixels(11);
        EXPECT_EQ(premultiplyRow(row.data(), pixels.data(), 11), translucent >= 11) << translucent;
    }
}

TEST(Texture, OpacityIdsAndVersions) {
    const Rgba opaque = {1, 2, 3, 255, 4, 5, 6, 255};
    RefPtr<Image> image = Image::create();
    ASSERT_TRUE(image->initWithRawData(opaque.data(), 2, 1));
    RefPtr<Texture> a = Texture::createWithImage(*image);
    RefPtr<Texture> b = Texture::createWithImage(*image);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->isOpaque());
    EXPECT_NE(a->getId(), b->getId());
    EXPECT_EQ(a->getFileName(), "");

    // Versions are compared with this starting value, since what matters is that each accepted
    // update adds exactly one.
    const uint32_t before = a->getVersion();
    RefPtr<Image> bigger = Image::create();
    ASSERT_TRUE(bigger->initWithSize(3, 4));
    ASSERT_TRUE(a->updateWithImage(*bigger));
    EXPECT_EQ(a->getVersion(), before + 1);
    EXPECT_EQ(a->getContentSize(), Size(3, 4));
    // The new picture came from initWithSize and is fully transparent, so opacity must be worked
    // out again with each update.
    EXPECT_FALSE(a->isOpaque());
    EXPECT_EQ(pixman_image_get_width(a->getPixmanImage()), 3);

    // Premultiplied rows with padding between them, as a surface may have.
    const uint32_t rows[] = {0xFF112233u, 0x80402010u, 0xDEADBEEFu, 0xFF000000u, 0xFFFFFFFFu, 0xDEADBEEFu};
    // 12 bytes from row to row is three words: two pixels and one of padding. The padding value
    // must not turn up in the texture.
    ASSERT_TRUE(a->updateWithPremultiplied(rows, 2, 2, 12));
    EXPECT_EQ(a->getVersion(), before + 2);
    EXPECT_EQ(a->getContentSize(), Size(2, 2));
    EXPECT_FALSE(a->isOpaque());
    const uint32_t* words = pixman_image_get_data(a->getPixmanImage());
    // The texture's own rows may be spaced differently from the source's, so its stride is asked
    // for.
    const int strideWords = pixman_image_get_stride(a->getPixmanImage()) / 4;
    EXPECT_EQ(words[0], 0xFF112233u);
    EXPECT_EQ(words[1], 0x80402010u);
    EXPECT_EQ(words[strideWords], 0xFF000000u);
    EXPECT_EQ(words[strideWords + 1], 0xFFFFFFFFu);

    const uint32_t opaqueRows[] = {0xFF000000u, 0xFF0000FFu};
    ASSERT_TRUE(a->updateWithPremultiplied(opaqueRows, 2, 1, 8));
    EXPECT_TRUE(a->isOpaque());
    EXPECT_EQ(a->getVersion(), before + 3);

    LogCapture capture;
    EXPECT_FALSE(a->updateWithPremultiplied(nullptr, 2, 1, 8));
    // Two pixels need 8 bytes a row, so a stride of 4 would make rows overlap and is refused.
    EXPECT_FALSE(a->updateWithPremultiplied(opaqueRows, 2, 1, 4));
    EXPECT_FALSE(a->updateWithImage(*Image::create()));
    // A refused update leaves version, size and pixels of the last good one, so users of the
    // texture see no change.
    EXPECT_EQ(a->getVersion(), before + 3);
    EXPECT_EQ(a->getContentSize(), Size(2, 1));
    EXPECT_EQ(capture.count(), 3u);
}

// Replacing only the area a caller knows changed leaves the texture as a whole update of the same pixels
// would: pixels, content box, row contents, opacity and the changed rows, through edits that grow, shrink and
// empty the content and make the picture opaque and not. So does changing the pixels in place and noting the
// spans changed (whose rows are then the changed ones).
TEST(Texture, AreaUpdatesKeepWhatAWholeUpdateWouldGive) {
    constexpr int kW = 7, kH = 6;
    // Starts with content only in columns 2 to 4 of rows 2 and 3, which leaves empty space on all
    // sides for it to grow into.
    std::vector<uint32_t> pixels(std::size_t(kW) * kH, 0);
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 5; ++x)
            pixels[std::size_t(y) * kW + std::size_t(x)] = 0x80402010u;
    RefPtr<Texture> rows(new Texture());
    // Gives up the reference the object is created with, so that the RefPtr is its only owner. The
    // textures below do the same.
    rows->release();
    ASSERT_TRUE(rows->updateWithPremultiplied(pixels.data(), kW, kH, kW * 4));
    // Takes the same edits as `rows`, but through its own pixel memory and a list of spans. Both
    // are compared with a texture built anew after each edit.
    RefPtr<Texture> inPlace(new Texture());
    inPlace->release();
    ASSERT_TRUE(inPlace->updateWithPremultiplied(pixels.data(), kW, kH, kW * 4));
    ASSERT_NE(inPlace->getPixelsToChange(), nullptr);
    // Fills rows first to last and columns x0 to x1 with one value; both ends are exclusive, so
    // equal rows mean no edit.
    struct Edit {
        const char* what;
        int first, last;
        uint32_t value;
        int x0, x1;
    };
    // The edits build on each other, so their order matters: the sixth leaves nothing only because
    // the grown corner and the middle were emptied before it.
    const Edit edits[] = {
        {"content grows up and to the left", 0, 1, 0x11223344u, 0, 2},
        {"content grows down and to the right", 5, 6, 0xFF0000FFu, 6, 7},
        {"an unchanged row rewritten", 2, 3, 0x80402010u, 2, 5},
        {"the first row emptied", 0, 1, 0, 0, kW},
        {"the middle emptied", 2, 4, 0, 0, kW},
        {"the last row emptied: nothing left", 5, 6, 0, 0, kW},
        {"every row opaque", 0, kH, 0xFF336699u, 0, kW},
        {"one pixel made translucent", 3, 4, 0x40102030u, 4, 5},
        {"that pixel opaque again", 3, 4, 0xFF102030u, 4, 5},
        {"a row's first pixel emptied", 3, 4, 0, 0, 1},
        {"a row's last pixel emptied", 3, 4, 0, 6, 7},
        {"a row's ends painted again", 3, 4, 0x20202020u, 0, 1},
        {"a pixel beside the content, in an area wider than it", 3, 4, 0x40102030u, 5, 6},
        {"no rows", 2, 2, 0, 0, kW},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        // Kept from before the edit, to find out which rows really differ afterwards.
        const std::vector<uint32_t> previous = pixels;
        for (int y = edit.first; y < edit.last; ++y)
            for (int x = edit.x0; x < edit.x1; ++x)
                pixels[std::size_t(y) * kW + std::size_t(x)] = edit.value;
        RefPtr<Texture> whole(new Texture());
        whole->release();
        ASSERT_TRUE(whole->updateWithPremultiplied(pixels.data(), kW, kH, kW * 4));
        // Runs from the first differing row to just past the last, with {0, 0} for none. Rewriting
        // row 2 with the value it had gives {0, 0}, so the area update must compare pixels and not
        // simply report the area it was given.
        fw::RowContent changed{0, 0};
        for (int y = 0; y < kH; ++y)
            if (!std::equal(pixels.begin() + y * kW, pixels.begin() + (y + 1) * kW,
                            previous.begin() + y * kW))
                changed = changed.first < changed.last ? fw::RowContent{changed.first, y + 1}
                                                       : fw::RowContent{y, y + 1};
        const uint32_t version = rows->getVersion();
        // The area is a column wider than the edit where there is room, as a caller's may be.
        const pixman_box32_t area{std::max(0, edit.x0 - 1), edit.first, edit.x1, edit.last};
        ASSERT_TRUE(rows->updateAreaWithPremultiplied(pixels.data(), kW, kH, kW * 4, area));
        // The version rises even when the area is empty or holds the same pixels as before.
        EXPECT_EQ(rows->getVersion(), version + 1);
        const pixman_box32_t& a = rows->getContentBox();
        const pixman_box32_t& b = whole->getContentBox();
        // The boxes are put into vectors so that they can be compared whole and printed when they
        // differ.
        EXPECT_EQ(std::vector<int>({a.x1, a.y1, a.x2, a.y2}), std::vector<int>({b.x1, b.y1, b.x2, b.y2}));
        ASSERT_EQ(rows->getRowContents().size(), whole->getRowContents().size());
        for (std::size_t y = 0; y < whole->getRowContents().size(); ++y) {
            EXPECT_EQ(rows->getRowContents()[y].first, whole->getRowContents()[y].first) << "row " << y;
            EXPECT_EQ(rows->getRowContents()[y].last, whole->getRowContents()[y].last) << "row " << y;
        }
        EXPECT_EQ(rows->isOpaque(), whole->isOpaque());
        EXPECT_EQ(rows->getChangedRows().first, changed.first);
        EXPECT_EQ(rows->getChangedRows().last, changed.last);
        const uint32_t* words = pixman_image_get_data(rows->getPixmanImage());
        const int stride = pixman_image_get_stride(rows->getPixmanImage()) / 4;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(words[y * stride + x], pixels[std::size_t(y) * kW + std::size_t(x)])
                    << x << "," << y;

        // One span for each edited row, with the edited columns alone copied into the texture's
        // memory. The copy steps by kW, so it counts on texture rows without padding.
        std::vector<RowSpan> spans;
        for (int y = edit.first; y < edit.last; ++y) {
            std::copy_n(pixels.begin() + y * kW + edit.x0, edit.x1 - edit.x0,
                        inPlace->getPixelsToChange() + y * kW + edit.x0);
            spans.push_back(RowSpan{y, edit.x0, edit.x1});
        }
        const uint32_t inPlaceVersion = inPlace->getVersion();
        inPlace->notePixelsChanged(spans.data(), spans.size());
        // Unlike the area update, a note without any spans leaves the version alone.
        EXPECT_EQ(inPlace->getVersion(), inPlaceVersion + (spans.empty() ? 0 : 1));
        const pixman_box32_t& c = inPlace->getContentBox();
        EXPECT_EQ(std::vector<int>({c.x1, c.y1, c.x2, c.y2}), std::vector<int>({b.x1, b.y1, b.x2, b.y2}));
        for (std::size_t y = 0; y < whole->getRowContents().size(); ++y) {
            EXPECT_EQ(inPlace->getRowContents()[y].first, whole->getRowContents()[y].first) << "row " << y;
            EXPECT_EQ(inPlace->getRowContents()[y].last, whole->getRowContents()[y].last) << "row " << y;
        }
        EXPECT_EQ(inPlace->isOpaque(), whole->isOpaque());
        // This way reports the rows it was told of, even if their pixels came out the same.
        // Without spans there is no new range to check.
        if (!spans.empty()) {
            EXPECT_EQ(inPlace->getChangedRows().first, edit.first);
            EXPECT_EQ(inPlace->getChangedRows().last, edit.last);
        }
    }
    // Another size, an area outside the picture, or no pixels: refused, nothing changed.
    const uint32_t version = rows->getVersion();
    // The picture is one column narrower than the texture here; the next two areas reach one row
    // below and one column left of it.
    EXPECT_FALSE(rows->updateAreaWithPremultiplied(pixels.data(), kW - 1, kH, kW * 4, {0, 0, 1, 1}));
    EXPECT_FALSE(rows->updateAreaWithPremultiplied(pixels.data(), kW, kH, kW * 4, {0, 0, kW, kH + 1}));
    EXPECT_FALSE(rows->updateAreaWithPremultiplied(pixels.data(), kW, kH, kW * 4, {-1, 0, 2, 1}));
    EXPECT_FALSE(rows->updateAreaWithPremultiplied(nullptr, kW, kH, kW * 4, {0, 0, 1, 1}));
    EXPECT_EQ(rows->getVersion(), version);
}

// The memory reports' counts of live pixels follow pictures, textures and surfaces as they are made, resized,
// moved and destroyed, and come back to where they were.
TEST(Texture, LiveBytesFollowPicturesTexturesAndSurfaces) {
    // The counts cover the whole process, so what this test adds is measured from where they stand
    // now.
    const std::size_t images = Image::getLiveBytes(), textures = Texture::getLiveBytes(),
                      surfaces = Surface::getLiveBytes();
    {
        RefPtr<Image> image = Image::create();
        ASSERT_TRUE(image->initWithSize(10, 10));
        EXPECT_EQ(Image::getLiveBytes(), images + 400);
        ASSERT_TRUE(image->initWithSize(20, 20));
        // 20 * 20 * 4 = 1600: the new size replaces the 400 bytes of the old one and isn't added
        // to them.
        EXPECT_EQ(Image::getLiveBytes(), images + 1600);
        RefPtr<Texture> texture = Texture::createWithImage(*image);
        EXPECT_EQ(Texture::getLiveBytes(), textures + 1600);
        const std::vector<uint32_t> small(25, 0xFF000000u);
        ASSERT_TRUE(texture->updateWithPremultiplied(small.data(), 5, 5, 20));
        // 5 * 5 * 4 = 100. The same update repeated below must not count the pixels twice.
        EXPECT_EQ(Texture::getLiveBytes(), textures + 100);
        ASSERT_TRUE(texture->updateWithPremultiplied(small.data(), 5, 5, 20));
        EXPECT_EQ(Texture::getLiveBytes(), textures + 100);

        Surface surface(8, 8);
        EXPECT_EQ(Surface::getLiveBytes(), surfaces + 256);
        Surface other(4, 4);
        // `other` lets go of its own 4 * 4 * 4 = 64 bytes and takes over the 256, and the emptied
        // source must not be counted again.
        other = std::move(surface);
        EXPECT_EQ(Surface::getLiveBytes(), surfaces + 256);
        Surface moved(std::move(other));
        EXPECT_EQ(Surface::getLiveBytes(), surfaces + 256);
    }
    // The RefPtrs are gone, but the pool still holds what create() made until it is drained.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(Image::getLiveBytes(), images);
    EXPECT_EQ(Texture::getLiveBytes(), textures);
    EXPECT_EQ(Surface::getLiveBytes(), surfaces);
}

TEST(Texture, EmptyImageFails) {
    LogCapture capture;
    EXPECT_EQ(Texture::createWithImage(*Image::create(), "empty.png"), nullptr);
    EXPECT_EQ(capture.count(), 1u);
}

// ---- Texture cache

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test goes on without its
        // files.
        ASSERT_TRUE(m_dir.isValid());
        writeFile(m_dir.path() / "common/a.png", encodePng(onePixel(10)));
        writeFile(m_dir.path() / "b.png", encodePng(onePixel(20)));
        // A right PNG signature followed by two stray bytes: recognised as a PNG, yet not
        // decodable.
        writeFile(m_dir.path() / "common/broken.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2});
    }
    // The red value tells the files apart. Width, height and colour type are the recipe's
    // defaults, which must fit one RGBA pixel.
    static PngRecipe onePixel(unsigned red) {
        PngRecipe recipe;
        recipe.samples = {red, 0, 0, 255};
        return recipe;
    }

    // Must be declared before m_root, whose initializer reads its path; the root is then also
    // removed before the directory.
    TemporaryDirectory m_dir{"fw-image"};
    // The list adds "common" as a folder to search, so "a.png" is found at common/a.png.
    ContentRootScope m_root{m_dir.path().string(), {"common"}};
};

TEST_F(TextureCacheTest, SharesTexturesByFullPath) {
    TextureCache cache;
    Texture* first = cache.addImage("a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getFileName(), "a.png");
    EXPECT_EQ(first->getReferenceCount(), 1u); // only the cache holds it
    // Held, so that a second load could not reuse its address.
    RefPtr<Texture> a = first;
    const std::string fullPath = (m_dir.path() / "common/a.png").string();
    // The short name, the path below the root and the full path all lead to one file, so they must
    // give one texture, in loading and in looking up.
    for (const std::string& name : {std::string("a.png"), std::string("common/a.png"), fullPath}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(cache.addImage(name), a.get());
        EXPECT_EQ(cache.getTextureForKey(name), a.get());
    }
    EXPECT_EQ(a->getFileName(), "a.png");
    EXPECT_EQ(cache.getTextureCount(), 1u);
    // Looking up doesn't load: b.png exists on disk but hasn't been asked for yet.
    EXPECT_EQ(cache.getTextureForKey("b.png"), nullptr);

    RefPtr<Texture> b = cache.addImage("b.png");
    ASSERT_TRUE(b);
    EXPECT_NE(b->getId(), a->getId());
    EXPECT_EQ(cache.getTextureCount(), 2u);

    // Removed by another name than it was loaded with, which works because both lead to the same
    // full path.
    cache.removeTextureForKey("common/a.png");
    EXPECT_EQ(cache.getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(cache.getTextureCount(), 1u);
    RefPtr<Texture> reloaded = cache.addImage("a.png");
    ASSERT_TRUE(reloaded);
    // A texture loaded again is a new one with its own id, even while the old one is still held.
    EXPECT_NE(reloaded->getId(), a->getId());
    cache.removeAllTextures();
    EXPECT_EQ(cache.getTextureCount(), 0u);
    EXPECT_EQ(cache.getTextureForKey("b.png"), nullptr);
}

// The cache decodes files straight into the texture's premultiplied layout: the same pixels, opacity and
// content as converting the straight-alpha picture, for each kind of file.
TEST_F(TextureCacheTest, DecodesStraightIntoTheTexturesLayout) {
    // Has transparent pixels at its first and last place, and alphas 1, 128 and 254 where rounding
    // shows.
    PngRecipe soft;
    soft.width = 3;
    soft.height = 2;
    soft.samples = {0, 0,  0,   0, 200, 100, 50, 128, 255, 255, 255, 255,
                    9, 99, 199, 1, 30,  60,  90, 254, 0,   0,   0,   0};
    PngRecipe interlaced = soft;
    interlaced.interlace = PNG_INTERLACE_ADAM7;
    PngRecipe palette;
    palette.width = 3;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    palette.samples = {0, 1, 2};
    palette.palette = {{10, 20, 30}, {200, 150, 100}, {1, 2, 3}};
    // One opaque, one translucent and one fully transparent entry, each used by one pixel.
    palette.paletteAlpha = {255, 77, 0};
    PngRecipe grey;
    grey.width = 2;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.samples = {77, 255};
    const std::pair<const char*, Bytes> files[] = {
        {"soft.png", encodePng(soft)},
        {"interlaced.png", encodePng(interlaced)},
        {"palette.png", encodePng(palette)},
        {"grey.png", encodePng(grey)},
        {"photo.jpg", encodeJpeg(TwoColourJpeg{JCS_RGB, 3, true, false, {220, 40, 30}, {20, 60, 200}})},
    };
    TextureCache cache;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        writeFile(m_dir.path() / name, bytes);
        RefPtr<Image> image = Image::create();
        ASSERT_TRUE(image->initWithImageFile(name));
        // The reference: decoded to straight alpha first and then converted, the longer way the
        // cache's own loading must agree with.
        RefPtr<Texture> converted = Texture::createWithImage(*image);
        Texture* decoded = cache.addImage(name);
        ASSERT_NE(decoded, nullptr);
        ASSERT_EQ(decoded->getPixelsWide(), converted->getPixelsWide());
        ASSERT_EQ(decoded->getPixelsHigh(), converted->getPixelsHigh());
        EXPECT_EQ(decoded->isOpaque(), converted->isOpaque());
        const pixman_box32_t a = decoded->getContentBox(), b = converted->getContentBox();
        EXPECT_TRUE(a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2);
        for (int y = 0; y < decoded->getPixelsHigh(); ++y)
            for (int x = 0; x < decoded->getPixelsWide(); ++x) {
                // The stride is in bytes, so the row is found with a byte pointer before reading
                // words. Each texture uses its own stride, as the two may differ.
                auto at = [&](const Texture& t) {
                    pixman_image_t* pixels = t.getPixmanImage();
                    return reinterpret_cast<const uint32_t*>(
                        reinterpret_cast<const uint8_t*>(pixman_image_get_data(pixels)) +
                        y * pixman_image_get_stride(pixels))[x];
                };
                EXPECT_EQ(at(*decoded), at(*converted)) << "pixel " << x << "," << y;
            }
    }
    // The soft picture's transparent corners are outside its content; the grey one is opaque.
    const pixman_box32_t soft1 = cache.getTextureForKey("soft.png")->getContentBox();
    // Row 0 starts at column 1 and row 1 ends before column 2, but together they span the full 3x2
    // box.
    EXPECT_TRUE(soft1.x1 == 0 && soft1.y1 == 0 && soft1.x2 == 3 && soft1.y2 == 2);
    // The end is exclusive: row 1 has pixels in columns 0 and 1, so it is 2.
    EXPECT_EQ(cache.getTextureForKey("soft.png")->getRowContents()[1].last, 2);
    EXPECT_TRUE(cache.getTextureForKey("grey.png")->isOpaque());
}

TEST_F(TextureCacheTest, MissingOrBrokenFilesGiveNull) {
    TextureCache cache;
    for (const char* name : {"missing.png", "broken.png", ""}) {
        SCOPED_TRACE(name);
        LogCapture capture;
        EXPECT_EQ(cache.addImage(name), nullptr);
        EXPECT_EQ(capture.count(), 1u);
    }
    // A failed load leaves no entry behind, so the next request tries the file again.
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, ImagesUnderKeysReplaceEarlierOnes) {
    TextureCache cache;
    RefPtr<Image> first = Image::create();
    ASSERT_TRUE(first->initWithSize(2, 2));
    RefPtr<Image> second = Image::create();
    ASSERT_TRUE(second->initWithSize(5, 1));
    Texture* t1 = cache.addImage(*first, "icon:1");
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->getFileName(), "");
    // Keeps the first texture alive past its replacement, so the second can't get the same address
    // and make the comparison below meaningless.
    RefPtr<Texture> held = t1;
    Texture* t2 = cache.addImage(*second, "icon:1");
    ASSERT_NE(t2, nullptr);
    EXPECT_NE(t2, t1);
    EXPECT_EQ(cache.getTextureForKey("icon:1"), t2);
    EXPECT_EQ(t2->getContentSize(), Size(5, 1));
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_EQ(held->getReferenceCount(), 1u); // the cache let go of the replaced texture
    LogCapture capture;
    EXPECT_EQ(cache.addImage(*Image::create(), "icon:2"), nullptr);
    // An image without pixels makes no entry under its key.
    EXPECT_EQ(cache.getTextureForKey("icon:2"), nullptr);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesInUse) {
    fw::testing::Harness harness({64, 64});
    // Uses the director's cache because the sprite loads its texture there, as the lookup of a.png
    // below shows.
    TextureCache& cache = harness.director().getTextureCache();
    Sprite* sprite = Sprite::create("a.png");
    ASSERT_NE(sprite, nullptr);
    harness.scene()->addChild(sprite);
    RefPtr<Texture> held = cache.addImage("b.png");
    RefPtr<Image> loose = Image::create();
    ASSERT_TRUE(loose->initWithSize(1, 1));
    ASSERT_NE(cache.addImage(*loose, "unused"), nullptr);
    harness.stepFrames(1); // drains the autorelease pool
    // a.png is used by the sprite, b.png by `held`, and the third by nobody but the cache.
    ASSERT_EQ(cache.getTextureCount(), 3u);

    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureCount(), 2u);
    EXPECT_EQ(cache.getTextureForKey("a.png"), sprite->getTexture());
    EXPECT_EQ(cache.getTextureForKey("b.png"), held.get());
    EXPECT_EQ(cache.getTextureForKey("unused"), nullptr);

    // The scene was keeping the sprite alive, so `sprite` must not be used after this.
    sprite->removeFromParent();
    held.reset();
    // The frame drains the pool, which may still hold the last references; without it the textures
    // could count as used.
    harness.stepFrames(1);
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureCount(), 0u);
    EXPECT_EQ(cache.getTextureForKey("a.png"), nullptr);
}

// ---- Surface

TEST(Surface, ClearReadAndSave) {
    Surface surface(3, 2);
    EXPECT_EQ(surface.getWidth(), 3);
    EXPECT_EQ(surface.getHeight(), 2);
    ASSERT_NE(surface.getPixels(), nullptr);
    // 3 pixels of 4 bytes are the least a row can take; it may be padded, so the code below steps
    // by the stride.
    ASSERT_GE(surface.getStrideBytes(), 12);
    EXPECT_EQ(surface.getPixmanImage() != nullptr, true);

    std::vector<uint8_t> rgba;
    surface.readRGBA(rgba);
    EXPECT_EQ(rgba, Rgba(24, 0)); // starts transparent

    // The colour is given with straight alpha and stored premultiplied, the same word as in the
    // texture test.
    surface.clear(Color4B(200, 100, 50, 128));
    const int strideWords = surface.getStrideBytes() / 4;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(surface.getPixels()[y * strideWords + x], 0x80643219u);

    // Distinct rows, to see that rows come out top first.
    surface.getPixels()[0] = 0xFF0000FFu;
    // The last pixel of the second row, which comes out at byte (1 * 3 + 2) * 4 = 20 once the
    // padding is left out.
    surface.getPixels()[strideWords + 2] = 0x00000000u;
    surface.readRGBA(rgba);
    ASSERT_EQ(rgba.size(), 24u);
    EXPECT_EQ(Rgba(rgba.begin(), rgba.begin() + 4), (Rgba{0, 0, 255, 255}));
    // 199 and not the 200 it was cleared with, as the step lost in premultiplying doesn't come
    // back.
    EXPECT_EQ(Rgba(rgba.begin() + 4, rgba.begin() + 8), (Rgba{199, 100, 50, 128}));
    EXPECT_EQ(Rgba(rgba.begin() + 20, rgba.end()), (Rgba{0, 0, 0, 0}));

    RefPtr<Image> image = surface.newImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_EQ(Rgba(image->getData(), image->getData() + image->getDataLen()), rgba);

    TemporaryDirectory dir("fw-image");
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(surface.saveToPNG(dir.file("frame.png")));
    RefPtr<Image> saved = Image::create();
    ASSERT_TRUE(saved->initWithImageFile(dir.file("frame.png")));
    EXPECT_EQ(Rgba(saved->getData(), saved->getData() + saved->getDataLen()), rgba);
    LogCapture capture;
    EXPECT_FALSE(surface.saveToPNG(dir.file("missing/frame.png")));
    EXPECT_EQ(capture.count(), 1u);
}

TEST(Surface, DegenerateSizesAndMoves) {
    LogCapture capture;
    // Each bad side is raised to 1 and logged by itself, which makes two lines.
    Surface tiny(0, -4);
    EXPECT_EQ(tiny.getWidth(), 1);
    EXPECT_EQ(tiny.getHeight(), 1);
    EXPECT_EQ(capture.count(), 2u);

    Surface source(4, 4);
    source.clear(Color4B(0, 0, 255, 255));
    uint32_t* pixels = source.getPixels();
    Surface moved(std::move(source));
    // A move hands over the pixel memory itself, so pointers taken before it still lead to the
    // same pixels.
    EXPECT_EQ(moved.getPixels(), pixels);
    EXPECT_EQ(moved.getWidth(), 4);
    // The emptied surface stays usable: no pixels, size 0, and readRGBA gives nothing instead of
    // failing.
    EXPECT_EQ(source.getPixels(), nullptr);
    EXPECT_EQ(source.getWidth(), 0);
    std::vector<uint8_t> empty;
    source.readRGBA(empty);
    EXPECT_TRUE(empty.empty());

    // Move assignment replaces the 1x1 pixels `tiny` had with the moved ones.
    tiny = std::move(moved);
    EXPECT_EQ(moved.getPixels(), nullptr);
    EXPECT_EQ(moved.getHeight(), 0);
    EXPECT_EQ(tiny.getWidth(), 4);
    EXPECT_EQ(tiny.getPixels(), pixels);
    // Word 5 is pixel (1, 1) when rows are four words apart, and is opaque blue.
    EXPECT_EQ(tiny.getPixels()[5], 0xFF0000FFu);
}
