/*
 * Checks the PNG encoder by round trips: generated RGBA pixels are encoded, read back through
 * Image and compared byte for byte. The encoding in memory is the yardstick for files, which must
 * hold exactly the same bytes whether the rows come packed or one at a time from a callback.
 * Refused writes must return false and leave no file behind. Tests that write files make their own
 * temporary directory.
 */
#include "fw/base/RefPtr.h"
#include "fw/image/Image.h"
#include "fw/image/PngEncoder.h"
#include "fw/testing/LogCapture.h"
#include "fw/testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fw {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::TemporaryDirectory;

// A gradient with a transparent band: every filter has something to do and alpha must survive.
std::vector<uint8_t> gradient(int width, int height) {
    std::vector<uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = rgba.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            p[0] = uint8_t(x * 3);
            p[1] = uint8_t(y * 5);
            p[2] = uint8_t((x * y) & 0xFF);
            // Rows 0 to 3 are fully transparent but keep their colours, so an exact comparison
            // fails if anything premultiplies on the way. Below them alpha is 128 + x, which stays
            // under 256 for widths up to 128.
            p[3] = y < 4 ? 0 : uint8_t(128 + x);
        }
    return rgba;
}

TEST(PngEncoder, EveryLevelAndFilterDecodesToTheSamePixels) {
    const int w = 61, h = 37;
    const std::vector<uint8_t> rgba = gradient(w, h);
    struct Case {
        const char* what;
        PngOptions options;
    };
    // Levels -4 and 42 lie outside zlib's range; they must still give a picture that decodes to
    // the same pixels, not a failure.
    const Case cases[] = {
        {"standard", PngOptions::standard()},         {"fast", PngOptions::fast()},
        {"stored, no filter", {0, PngFilters::None}}, {"smallest", {9, PngFilters::Adaptive}},
        {"level below range", {-4, PngFilters::Sub}}, {"level above range", {42, PngFilters::None}},
    };
    std::size_t stored = 0, smallest = 0;
    for (const Case& c : cases) {
        const std::vector<uint8_t> png = encodePng(rgba.data(), w, h, c.options);
        ASSERT_FALSE(png.empty()) << c.what;
        RefPtr<Image> back = Image::create();
        ASSERT_TRUE(back->initWithImageData(png.data(), png.size())) << c.what;
        ASSERT_EQ(back->getWidth(), w) << c.what;
        ASSERT_EQ(back->getHeight(), h) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(back->getData(), back->getData() + back->getDataLen()), rgba)
            << c.what;
        if (c.options.compressionLevel == 0) stored = png.size();
        if (c.options.compressionLevel == 9) smallest = png.size();
    }
    // The level reaches zlib: stored data is larger than the smallest encoding.
    EXPECT_GT(stored, smallest);
}

TEST(PngEncoder, WritesOnlyToThePathItIsGiven) {
    TemporaryDirectory dir("fw-png");
    ASSERT_TRUE(dir.isValid());
    const std::vector<uint8_t> rgba = gradient(8, 8);
    LogCapture log;

    // A NUL would make the file system see "a.png": refused, nothing written anywhere.
    const std::string withNul = dir.file("a.png") + std::string(1, '\0') + ".evil";
    EXPECT_FALSE(writePngFile(withNul, rgba.data(), 8, 8));
    EXPECT_FALSE(writePngFile("", rgba.data(), 8, 8));
    EXPECT_FALSE(writePngFile(dir.file("missing/b.png"), rgba.data(), 8, 8, PngOptions::fast()));
    // One log line per refusal. This and the empty directory are checked before the successful
    // write below, which puts c.png there.
    EXPECT_EQ(log.count(), 3u);
    EXPECT_TRUE(fs::is_empty(dir.path()));

    ASSERT_TRUE(writePngFile(dir.file("c.png"), rgba.data(), 8, 8, PngOptions::fast()));
    RefPtr<Image> back = Image::create();
    ASSERT_TRUE(back->initWithImageFile(dir.file("c.png")));
    EXPECT_EQ(back->getWidth(), 8);
}

// The file is encoded straight to disk, from packed rows or from a source that hands out one row buffer at a
// time: the same bytes as the encoding in memory.
TEST(PngEncoder, AFileHoldsTheBytesOfTheEncodingInMemory) {
    TemporaryDirectory dir("fw-png");
    ASSERT_TRUE(dir.isValid());
    const int w = 61, h = 37;
    const std::vector<uint8_t> rgba = gradient(w, h);
    std::vector<uint8_t> row(std::size_t(w) * 4);
    int asked = 0;
    // Reuses one buffer, so the writer has to be done with a row before it asks for the next;
    // keeping the pointers would repeat the last row. The counter demands rows 0, 1, 2 and so on,
    // each once.
    const PngRowSource oneBuffer = [&](int y) {
        EXPECT_EQ(y, asked++);
        std::copy_n(rgba.data() + std::size_t(y) * row.size(), row.size(), row.data());
        return static_cast<const uint8_t*>(row.data());
    };
    for (const PngOptions options : {PngOptions::standard(), PngOptions::fast()}) {
        const std::vector<uint8_t> expected = encodePng(rgba.data(), w, h, options);
        ASSERT_FALSE(expected.empty());
        ASSERT_TRUE(writePngFile(dir.file("packed.png"), rgba.data(), w, h, options));
        // The counter ended at 37 with the previous options, and row 0 must match it again.
        asked = 0;
        ASSERT_TRUE(writePngFile(dir.file("rows.png"), w, h, oneBuffer, options));
        EXPECT_EQ(asked, h);
        for (const char* name : {"packed.png", "rows.png"}) {
            std::ifstream in(dir.file(name), std::ios::binary);
            // Stream buffer iterators take the raw bytes, whitespace included.
            EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), expected) << name;
        }
    }
    // No row source, or no rows: nothing written.
    LogCapture log;
    EXPECT_FALSE(writePngFile(dir.file("none.png"), w, h, PngRowSource()));
    EXPECT_FALSE(writePngFile(dir.file("none.png"), 0, h, oneBuffer));
    // Both refusals used this name, so one look covers them.
    EXPECT_FALSE(fs::exists(dir.file("none.png")));
}

} // namespace
} // namespace fw
