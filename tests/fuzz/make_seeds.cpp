// Writes the seeds that are made with the real encoders rather than kept in the repository:
// <dir>/image (JPEGs of every colour space and coding, PNGs of every colour type and interlacing) and
// <dir>/settings (a store written by fw::SettingsStore).
#include "fw/storage/SettingsStore.h"
#include "fw/testing/TemporaryDirectory.h"
#include "support/ImageFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using imagefiles::Bytes;

// Width and height of every picture seed, in pixels.
constexpr int kSide = 16;

// A failed open leaves the stream in a failed state and the write then does nothing, so the one
// check at the end covers both.
bool save(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// One row of the JPEG table. The number of components has to fit the colour space: 1 for grey, 3
// for RGB, 4 for CMYK.
struct JpegSeed {
    const char* name;
    J_COLOR_SPACE colorSpace;
    int components;
    bool progressive;
    bool arithmetic;
    int restartRows;
};

Bytes encodeJpeg(const JpegSeed& seed) {
    imagefiles::JpegRecipe recipe;
    recipe.width = kSide;
    recipe.height = kSide;
    recipe.colorSpace = seed.colorSpace;
    recipe.components = seed.components;
    recipe.quality = 75;
    recipe.progressive = seed.progressive;
    recipe.arithmetic = seed.arithmetic;
    recipe.restartRows = seed.restartRows;
    // The index counts bytes, not pixels, so the components of one pixel differ too. Values wrap
    // at 256: byte 9 of row 1 is 261 + 17 = 278, stored as 22.
    recipe.fillRow = [](unsigned y, Bytes& row) {
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = uint8_t(i * 29 + y * 17);
    };
    return imagefiles::encodeJpeg(recipe);
}

// One row of the PNG table. What transparency turns on depends on the colour type: alpha values
// for palette entries, or a single transparent colour.
struct PngSeed {
    const char* name;
    int colorType;
    int bitDepth;
    int interlace;
    bool transparency;
};

Bytes encodePng(const PngSeed& seed) {
    imagefiles::PngRecipe recipe;
    recipe.width = kSide;
    recipe.height = kSide;
    recipe.colorType = seed.colorType;
    recipe.bitDepth = seed.bitDepth;
    recipe.interlace = seed.interlace;
    // Keeps samples within the bit depth: 1 for one bit, 3 for two bits, 65535 for sixteen. With
    // the two-bit palette seed it also keeps each index within the four colours below.
    const unsigned mask = (1u << seed.bitDepth) - 1;
    const int channels = imagefiles::channelsOf(seed.colorType);
    // Samples go row by row with channels side by side, so an RGB row has 16 × 3 = 48. In the
    // two-bit seed, sample 2 of row 1 is (26 + 7) & 3 = 1.
    for (unsigned y = 0; y < unsigned(kSide); ++y)
        for (unsigned i = 0; i < unsigned(kSide * channels); ++i)
            recipe.samples.push_back((i * 13 + y * 7) & mask);
    if (seed.colorType == PNG_COLOR_TYPE_PALETTE) {
        recipe.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
        // Two alphas for four colours: the first is clear, the second about half opaque, and PNG
        // takes entries without an alpha as opaque.
        if (seed.transparency) recipe.paletteAlpha = {0, 128};
    } else {
        recipe.transparentColor = seed.transparency;
    }
    return imagefiles::encodePng(recipe);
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
        // An empty result means the encoder failed, so no empty file is left as a seed.
        if (bytes.empty() || !save(dir / seed.name, bytes)) return false;
    }
    return true;
}

// The settings store is shared by the whole process, so it is opened in a temporary directory,
// filled and closed, and its file is then copied out.
bool writeSettingsSeed(const fs::path& dir) {
    fw::testing::TemporaryDirectory data("fuzz-seed");
    fw::SettingsStore& store = fw::SettingsStore::getInstance();
    if (!store.open(data.path().string())) return false;
    // The first write that fails skips the others, but the store is still closed.
    bool ok = store.setBoolForKey("music", true) && store.setIntegerForKey("coins", 120) &&
              store.setFloatForKey("volume", 0.75f) && store.setStringForKey("name", "Ella");
    // Closed before the copy, so that the file is no longer in use when it is read.
    store.close();
    std::error_code error;
    // Without an overwrite option the copy reports an error when store.sqlite is already there,
    // and the function then returns false.
    fs::copy_file(data.path() / fw::SettingsStore::kFileName, dir / "store.sqlite", error);
    return ok && !error;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    std::error_code error;
    fs::create_directories(root / "image", error);
    fs::create_directories(root / "settings", error);
    // Settings are not attempted once the pictures have failed.
    if (error || !writeImageSeeds(root / "image") || !writeSettingsSeed(root / "settings")) {
        std::fprintf(stderr, "%s: cannot write the seeds under %s\n", argv[0], root.c_str());
        return 1;
    }
    return 0;
}
