#pragma once

#include "fw/image/Image.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fw {

// No picture side may be longer.
inline constexpr uint32_t kMaxPictureSide = 16384;
// Deflate spends at least two bits on a run of 258 bytes: no stream expands further than this.
inline constexpr uint64_t kMaxDeflateRatio = 1032;

// Decodes a plain PNG (8-bit RGB or RGBA, not interlaced, no transparency chunk: what the content tool
// writes) in one whole-buffer inflate and one pass per row that unfilters, reorders and premultiplies while
// the row is hot. Returns false, touching nothing, for any other PNG and for one that is damaged or over
// `maxPixels`: the general decoder then reads it and says what is wrong.
bool decodePlainPng(const uint8_t* data, std::size_t length, uint64_t maxPixels, PixelLayout layout,
                    std::vector<uint8_t>& pixels, int& width, int& height);

} // namespace fw
