// Writes the seeds that are made with the real encoders rather than kept in the repository:
// <dir>/image (JPEGs of every colour space and coding, PNGs of every colour type and interlacing) and
// <dir>/settings (a store written by fw::SettingsStore).
#include "fw/storage/SettingsStore.h"
#include "fw/testing/TemporaryDirectory.h"

#include <png.h>

#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Width and height of every picture. With 16 pixels a side, each of the seven Adam7 passes has
// pixels to carry.
constexpr int kSide = 16;

bool save(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// One JPEG to make. `components` must agree with `colorSpace`, since it also sets the length of a
// row; `restartRows` is the number of MCU rows between restart markers, 0 for none.
struct JpegSeed {
    const char* name;
    J_COLOR_SPACE colorSpace;
    int components;
    bool progressive;
    bool arithmetic;
    int restartRows;
};

// Compresses a made-up picture into memory. The standard error manager ends the process on a fatal
// libjpeg error, so there is no failure result to hand back.
Bytes encodeJpeg(const JpegSeed& seed) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = kSide;
    cinfo.image_height = kSide;
    cinfo.input_components = seed.components;
    cinfo.in_color_space = seed.colorSpace;
    // The defaults are derived from in_color_space, so that has to be set first. They also
    // overwrite the coding options, so progression, arithmetic coding and restarts have to follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 75, TRUE);
    if (seed.progressive) jpeg_simple_progression(&cinfo);
    cinfo.arith_code = seed.arithmetic ? TRUE : FALSE;
    cinfo.restart_in_rows = seed.restartRows;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(std::size_t(kSide) * seed.components);
    while (cinfo.next_scanline < cinfo.image_height) {
        // A pattern that changes along and down the picture, wrapping at 256: byte 10 of row 2 is
        // 290 + 34 = 324, stored as 68. jpeg_write_scanlines advances next_scanline, which ends
        // the loop.
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = uint8_t(i * 29 + cinfo.next_scanline * 17);
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&cinfo, &pointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // jpeg_mem_dest allocated the buffer with malloc and leaves it to the caller: destroying the
    // compressor does not free it, so the bytes are copied out and then freed here.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// libpng calls this for each piece of output; the io pointer is the Bytes that encodePng passed to
// png_set_write_fn.
void appendPngBytes(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

struct PngSeed {
    const char* name;
    int colorType;
    int bitDepth;
    int interlace;
    bool transparency;
};

Bytes encodePng(const PngSeed& seed) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here. The empty result tells writeImageSeeds to stop.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendPngBytes, nullptr);
    png_set_IHDR(png, info, kSide, kSide, seed.bitDepth, seed.colorType, seed.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Four entries fill a two-bit palette exactly, so every pixel value of the pattern is a valid
    // index.
    png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
    png_byte paletteAlpha[2] = {0, 128};
    png_color_16 key{};
    if (seed.colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 4);
    // A palette takes alpha bytes for its first two entries, the others staying opaque. The
    // remaining colour types take one key colour instead, hence the count of 0.
    if (seed.transparency)
        png_set_tRNS(png, info, paletteAlpha, seed.colorType == PNG_COLOR_TYPE_PALETTE ? 2 : 0, &key);
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    // Bits rounded up to whole bytes: one-bit grey needs (16 + 7) / 8 = 2 bytes a row, 16-bit RGB
    // (768 + 7) / 8 = 96.
    const std::size_t rowBytes = (std::size_t(kSide) * channels * seed.bitDepth + 7) / 8;
    std::vector<Bytes> rows(kSide, Bytes(rowBytes));
    std::vector<png_bytep> pointers;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t i = 0; i < rowBytes; ++i)
            rows[y][i] = uint8_t(i * 13 + y * 7);
        pointers.push_back(rows[y].data());
    }
    // Needs all rows at once, because for Adam7 it goes over the picture once per pass.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool writeImageSeeds(const fs::path& dir) {
    const JpegSeed jpegs[] = {
        {"baseline.jpg", JCS_RGB, 3, false, false, 0},
        {"grey.jpg", JCS_GRAYSCALE, 1, false, false, 0},
        {"progressive.jpg", JCS_RGB, 3, true, false, 0},
        {"cmyk.jpg", JCS_CMYK, 4, false, false, 0},
        {"arithmetic.jpg", JCS_RGB, 3, false, true, 0},
        {"restarts.jpg", JCS_RGB, 3, false, false, 1},
        {"progressive-grey.jpg", JCS_GRAYSCALE, 1, true, false, 0},
    };
    for (const JpegSeed& seed : jpegs)
        if (!save(dir / seed.name, encodeJpeg(seed))) return false;
    const PngSeed pngs[] = {
        {"grey1.png", PNG_COLOR_TYPE_GRAY, 1, PNG_INTERLACE_NONE, false},
        {"grey16-key.png", PNG_COLOR_TYPE_GRAY, 16, PNG_INTERLACE_NONE, true},
        {"grey-alpha.png", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_ADAM7, false},
        {"palette2-alpha.png", PNG_COLOR_TYPE_PALETTE, 2, PNG_INTERLACE_NONE, true},
        {"rgb16-interlaced.png", PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_ADAM7, false},
        {"rgba-interlaced.png", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_ADAM7, false},
    };
    for (const PngSeed& seed : pngs) {
        Bytes bytes = encodePng(seed);
        // Checked before saving, as an empty file could be written without an error and would hide
        // the failed encoding.
        if (bytes.empty() || !save(dir / seed.name, bytes)) return false;
    }
    return true;
}

// Writes through the real store in a folder of its own, then copies out the database file alone.
// The store is closed before the copy so that the file is no longer in use. copy_file without
// options refuses to overwrite, so a store.sqlite already in `dir` makes this return false.
bool writeSettingsSeed(const fs::path& dir) {
    fw::testing::TemporaryDirectory data("fuzz-seed");
    fw::SettingsStore& store = fw::SettingsStore::getInstance();
    if (!store.open(data.path().string())) return false;
    bool ok = store.setBoolForKey("music", true) && store.setIntegerForKey("coins", 120) &&
              store.setFloatForKey("volume", 0.75f) && store.setStringForKey("name", "Ella");
    store.close();
    std::error_code error;
    fs::copy_file(data.path() / fw::SettingsStore::kFileName, dir / "store.sqlite", error);
    return ok && !error;
}

} // namespace

// Exit status 2 means wrong usage, 1 a seed that could not be made or written, and 0 that all are
// in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    std::error_code error;
    fs::create_directories(root / "image", error);
    fs::create_directories(root / "settings", error);
    if (error || !writeImageSeeds(root / "image") || !writeSettingsSeed(root / "settings")) {
        std::fprintf(stderr, "%s: cannot write the seeds under %s\n", argv[0], root.c_str());
        return 1;
    }
    return 0;
}
