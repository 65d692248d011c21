#pragma once

#include <cstddef>
#include <cstdint>

namespace fw {

// Row kernels on 256-bit vectors (AVX2), some on 512-bit ones (AVX-512), for the x86 cores that have them
// (checked once at run time); on ARM the same entry points run NEON's 128-bit kernels (NeonKernels.h). Each
// gives bit for bit what the narrow path of its caller gives; callers use the narrow path where these are not
// available or turned off.

enum class VectorWidth { Narrow, Wide, Widest };

#if (defined(__x86_64__) || defined(__i386__)) && !defined(FW_PORTABLE_PIXELS)
// Compiles a function of 256-bit kernels outside this file; callers call it only where getVectorWidth() is
// not Narrow.
#define FW_AVX2_FUNCTION __attribute__((target("avx2")))
#endif

// The widest of the vectors asked for that the core has: Wide for 256-bit integer vectors, Widest for
// 512-bit.
[[nodiscard]] VectorWidth getVectorWidth();
// The widest vectors the kernels may use (tests compare them all); Widest, the default, takes what the core
// has.
void setVectorWidth(VectorWidth width);

// Bilinear samples, eight at a time, of `count / 8 * 8` steps from the position (x, y) (16.16 texels, less
// half a texel) moving by (ux, uy) a step, all of whose taps lie inside the picture; returns the steps done
// and leaves (x, y) after them. Needs every tap offset below 2^31 pixels and |ux|, |uy| below 2^27.
int sampleTurnedAvx2(const uint32_t* pixels, int stride, int64_t& x, int64_t& y, int64_t ux, int64_t uy,
                     int count, uint32_t* out);

// dst[i] = sample i (each channel times its factor / 255 when `factors` is given, bytes b, g, r, a) OVER
// dst[i] for the `count` steps of a turned row as sampleTurnedAvx2 takes them, from the picture laid out by
// PairedRows (`stride` pairs a row), rounded as pixman rounds; false, with nothing done, where wide vectors
// are not available.
bool overTurnedAvx2(const uint64_t* pairs, int stride, int64_t x, int64_t y, int64_t ux, int64_t uy,
                    int count, const uint8_t* factors, uint32_t* dst, std::ptrdiff_t ahead);

// out[i] = (blend[left[i]]·(weight low half) + blend[right[i]]·(weight high half)) >> 14, per 16-bit channel
// of the blended columns, eight at a time; returns the pixels done (count / 8 · 8).
int weighColumnsAvx2(const uint16_t* blend, const int32_t* left, const int32_t* right,
                     const uint32_t* weights, int count, uint32_t* out);

// out = top·(128 - dy) + bottom·dy per channel, eight pixels at a time; returns the pixels done.
int blendRowsAvx2(const uint32_t* top, const uint32_t* bottom, int count, int dy, uint16_t* out);

// dst = src (each channel times its factor / 255 when `factors` is given, bytes b, g, r, a) OVER dst, eight
// pixels at a time, rounded as pixman rounds; returns the pixels done.
int overRowAvx2(const uint32_t* src, uint32_t* dst, int count, const uint8_t* factors);

} // namespace fw
