// Decoding the pictures the home scene shows (its background, carpet, title and button, and the girl's and
// the prince's aligned layers) from bytes in memory into the texture's premultiplied layout.
// BM_DecodeHomePictures: the plain-PNG decoder the texture cache uses. Reference measured in the same run:
// BM_DecodeHomePicturesLibpng decodes the same bytes with libpng row by row, blue first, premultiplying
// each row as it comes, as the general decoder does.

#include "fw/image/PlainPng.h"
#include "fw/math/MulByte.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Returns 17 encoded files: five single pictures, then six layers for each of the two characters.
// GLIMMEROVA_CONTENT_DIR must be a string literal or convertible to std::string.
std::vector<std::vector<uint8_t>> homePictures() {
    static const char* const names[] = {"kaichang/bj.png", "kaichang/ditan.png", "kaichang/title.png",
                                        "kaichang/start.png", "zhuyi.png"};
    static const char* const layers[] = {"shenti", "face", "yanjing", "yanpi", "toufa", "xiezi"};
    std::vector<std::string> files(std::begin(names), std::end(names));
    for (const char* layer : layers) {
        files.push_back(std::string("renwu/girl_") + layer + ".png");
        files.push_back(std::string("renwu/man_") + layer + ".png");
    }
    std::vector<std::vector<uint8_t>> pictures;
    for (const std::string& file : files) {
        std::ifstream in(std::string(GLIMMEROVA_CONTENT_DIR) + "/common/" + file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that cannot be opened reads as empty and ends here too. Exiting stops the run
        // before it can time a smaller set of pictures.
        if (bytes.empty()) {
            std::fprintf(stderr, "bench_decode: %s is missing from the content pack\n", file.c_str());
            std::exit(1);
        }
        pictures.push_back(std::move(bytes));
    }
    return pictures;
}

// Loaded once, so both benchmarks decode the same bytes from memory.
const std::vector<std::vector<uint8_t>>& pictures() {
    static const std::vector<std::vector<uint8_t>> all = homePictures();
    return all;
}

// The read position for libpng's callback, which gets it back through png_get_io_ptr(). It must
// live as long as rows are being read.
struct Reader {
    const uint8_t* data;
    std::size_t offset;
};

// Suits non-interlaced 8-bit RGB or RGBA pictures: no palette expansion, depth change or interlace
// handling is requested, and four bytes a pixel are assumed.
bool decodeWithLibpng(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& pixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Reader reader{bytes.data(), 0};
    png_set_read_fn(png, &reader, [](png_structp p, png_bytep out, png_size_t count) {
        auto* r = static_cast<Reader*>(png_get_io_ptr(p));
        std::memcpy(out, r->data + r->offset, count);
        r->offset += count;
    });
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    // Pictures without alpha get an opaque fourth byte, so that each pixel fills the four bytes
    // rowBytes counts on.
    if ((png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) == 0)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    // Must follow the requested conversions and precede the first row, as it makes them take
    // effect in the row format.
    png_read_update_info(png, info);
    const std::size_t rowBytes = std::size_t(width) * 4;
    pixels.clear();
    for (png_uint_32 y = 0; y < height; ++y) {
        pixels.resize(pixels.size() + rowBytes);
        // Taken after the resize, which may move the storage and leave an older pointer dangling.
        uint8_t* row = pixels.data() + std::size_t(y) * rowBytes;
        png_read_row(png, row, nullptr);
        for (png_uint_32 x = 0; x < width; ++x, row += 4) {
            const unsigned a = row[3];
            // Full alpha leaves colours unchanged, so opaque pixels skip three multiplications.
            if (a == 255) continue;
            row[0] = fw::mulByte(row[0], a);
            row[1] = fw::mulByte(row[1], a);
            row[2] = fw::mulByte(row[2], a);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// One iteration decodes the whole set, so the reported time is for all 17 pictures. Each picture
// gets a new vector, which puts its allocation inside the measured time.
void BM_DecodeHomePictures(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& bytes : pictures()) {
            std::vector<uint8_t> pixels;
            int width = 0, height = 0;
            if (!fw::decodePlainPng(bytes.data(), bytes.size(), uint64_t(4096) * 4096,
                                    fw::PixelLayout::PremultipliedArgb, pixels, width, height)) {
                // After an error is reported the loop must be left, hence the return.
                state.SkipWithError("a home picture is not a plain PNG");
                return;
            }
            benchmark::DoNotOptimize(pixels.data());
        }
    }
}
BENCHMARK(BM_DecodeHomePictures)->Unit(benchmark::kMillisecond);

// Uses a new vector per picture as well, so both benchmarks pay for allocation and their times can
// be compared.
void BM_DecodeHomePicturesLibpng(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& bytes : pictures()) {
            std::vector<uint8_t> pixels;
            decodeWithLibpng(bytes, pixels);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
}
BENCHMARK(BM_DecodeHomePicturesLibpng)->Unit(benchmark::kMillisecond);

} // namespace
