#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <functional>
#include <optional>
#include <vector>

// PNG and JPEG files made with the real encoders, for the image tests and the fuzz seeds: every colour type,
// bit depth, interlacing and transparency of PNG; every colour space and coding of JPEG.
namespace imagefiles {

using Bytes = std::vector<uint8_t>;

struct PngRecipe {
    int width = 1;
    int height = 1;
    int colorType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    int interlace = PNG_INTERLACE_NONE;
    std::vector<unsigned> samples; // row-major, every channel of every pixel
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha;
    bool transparentColor = false;
    png_color_16 transparent{};
};

// The samples one pixel of `colorType` has (a palette index is one).
[[nodiscard]] int channelsOf(int colorType);
// Aborts on an encoder error: a recipe libpng refuses is a fault of the caller.
[[nodiscard]] Bytes encodePng(const PngRecipe& recipe);

struct JpegRecipe {
    int width = 32;
    int height = 32;
    J_COLOR_SPACE colorSpace = JCS_RGB;
    int components = 3;
    int quality = 95;
    bool progressive = false;
    bool arithmetic = false;
    // Huffman tables made for the picture: smaller files.
    bool optimizeCoding = false;
    int restartRows = 0;
    // Unset: as the encoder's defaults have it for the colour space.
    std::optional<bool> adobeMarker;
    std::optional<bool> jfifHeader;
    // Fills row `y` (width × components samples).
    std::function<void(unsigned y, Bytes& row)> fillRow;
};

[[nodiscard]] Bytes encodeJpeg(const JpegRecipe& recipe);

} // namespace imagefiles
