#pragma once

#include <cstddef>
#include <cstdint>

namespace fw {

// Row kernels on 512-bit vectors, for the x86 cores that have them; reached through the wide kernels of the
// same names when getVectorWidth() is Widest, and bit for bit what those give.

// Whether this core has 512-bit integer vectors with byte and word operations (checked once).
[[nodiscard]] bool coreHasWidestVectors();

// overTurnedWide, sixteen steps at a time.
bool overTurnedWidest(const uint64_t* pairs, int stride, int64_t x, int64_t y, int64_t ux, int64_t uy,
                      int count, const uint8_t* factors, uint32_t* dst, std::ptrdiff_t ahead);

} // namespace fw
