#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fw {

// Which row filters the encoder may use.
enum class PngFilters {
    // libpng's own choice: every filter tried on each row, the smallest kept.
    Adaptive,
    // Each byte less the one a pixel to its left: cheap, and small on flat pictures.
    Sub,
    None,
};

struct PngOptions {
    // zlib's level, 0 (store) to 9 (smallest); out-of-range values are clamped.
    int compressionLevel = 6;
    PngFilters filters = PngFilters::Adaptive;

    // libpng's defaults: small files, slow at screen sizes.
    [[nodiscard]] static constexpr PngOptions standard() { return {6, PngFilters::Adaptive}; }
    // For pictures that must be on disk within a few frames, such as screenshots.
    [[nodiscard]] static constexpr PngOptions fast() { return {1, PngFilters::Sub}; }
};

// Encodes straight-alpha RGBA (width × height × 4 bytes, rows top first) as an 8-bit RGBA PNG. Empty, with a
// log line, when the picture is empty or cannot be encoded.
[[nodiscard]] std::vector<uint8_t> encodePng(const uint8_t* rgba, int width, int height,
                                             const PngOptions& options = {});

// Encodes and writes the picture to exactly `path`: the bytes go to a temporary file in the same folder,
// which is renamed to `path` once complete, so a reader never sees a partial file. No folder is made; an
// empty path or one holding a NUL byte is refused. False, with a log line, when nothing was written.
bool writePngFile(const std::string& path, const uint8_t* rgba, int width, int height,
                  const PngOptions& options = {});

// Row y of a picture being encoded: width × 4 straight-alpha RGBA bytes. Rows are asked for in order, top
// first, and each is done with before the next is asked for, so a source may hand out one buffer for all.
using PngRowSource = std::function<const uint8_t*(int y)>;

// As above, with the rows from `rows`, for a picture that is not held as straight RGBA.
bool writePngFile(const std::string& path, int width, int height, const PngRowSource& rows,
                  const PngOptions& options = {});

} // namespace fw
