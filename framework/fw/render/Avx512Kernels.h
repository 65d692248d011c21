#pragma once

#include <cstddef>
#include <cstdint>

namespace fw {

// Row kernels on 512-bit vectors, for the x86 cores that have them; reached through the AVX2 kernels of the
// same names when getVectorWidth() is Widest, and bit for bit what those give.

// Whether this core has 512-bit integer vectors with byte and word operations (checked once).
[[nodiscard]] bool coreHasAvx512();

// The AVX2 kernels of these names, sixteen pixels at a time; each returns the pixels done.
int weighColumnsAvx512(const uint16_t* blend, const int32_t* left, const int32_t* right,
                       const uint32_t* weights, int count, uint32_t* out);
int blendRowsAvx512(const uint32_t* top, const uint32_t* bottom, int count, int dy, uint16_t* out);
int overRowAvx512(const uint32_t* src, uint32_t* dst, int count, const uint8_t* factors);

// overTurnedAvx2, sixteen steps at a time.
bool overTurnedAvx512(const uint64_t* pairs, int stride, int64_t x, int64_t y, int64_t ux, int64_t uy,
                      int count, const uint8_t* factors, uint32_t* dst, std::ptrdiff_t ahead);

} // namespace fw
