#pragma once

#include <cstddef>
#include <cstdint>

namespace fw {

// The row kernels of Avx2Kernels.h on 128-bit NEON vectors, for ARM cores that have them (coreHasNeon()):
// reached through the entry points of Avx2Kernels.h, bit for bit what the portable loops of their callers
// give. Each returns the steps or pixels done, 0 where NEON is not compiled in.

int sampleTurnedNeon(const uint32_t* pixels, int stride, int64_t& x, int64_t& y, int64_t ux, int64_t uy,
                     int count, uint32_t* out);
int weighColumnsNeon(const uint16_t* blend, const int32_t* left, const int32_t* right,
                     const uint32_t* weights, int count, uint32_t* out);
int blendRowsNeon(const uint32_t* top, const uint32_t* bottom, int count, int dy, uint16_t* out);
int overRowNeon(const uint32_t* src, uint32_t* dst, int count, const uint8_t* factors);

} // namespace fw
