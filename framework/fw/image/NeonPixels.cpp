/*
 * Premultiplies RGBA rows eight pixels at a time where NEON is compiled in and present, and
 * otherwise reports zero pixels done, so a caller needs no separate case.
 */
#include "fw/image/NeonPixels.h"

#if (defined(__aarch64__) || defined(__arm__)) && !defined(FW_PORTABLE_PIXELS)
#define FW_NEON_PIXELS 1
#include "fw/image/NeonMath.h"
#if defined(__arm__)
#include <asm/hwcap.h>
#include <sys/auxv.h>
#endif
#endif

namespace fw {

#if defined(FW_NEON_PIXELS)

bool coreHasNeon() {
#if defined(__aarch64__)
    return true;
#else
    // The kernel is asked on the first call only; later calls reuse the answer.
    static const bool has = (getauxval(AT_HWCAP) & HWCAP_NEON) != 0;
    return has;
#endif
}

std::size_t premultiplyRowNeon(const uint8_t* in, uint8_t* out, std::size_t count) {
    if (!coreHasNeon()) return 0;
    std::size_t i = 0;
    // Only whole groups of eight are done: of 20 pixels it converts 16 and returns 16, leaving 4
    // to the caller.
    for (; i + 8 <= count; i += 8, in += 32, out += 32) {
        // Loaded whole before anything is stored: `out` may run into `in`.
        const uint8x8x4_t rgba = vld4_u8(in);
        uint8x8x4_t bgra;
        bgra.val[0] = neon::mulBytes(rgba.val[2], rgba.val[3]);
        bgra.val[1] = neon::mulBytes(rgba.val[1], rgba.val[3]);
        bgra.val[2] = neon::mulBytes(rgba.val[0], rgba.val[3]);
        bgra.val[3] = rgba.val[3];
        vst4_u8(out, bgra);
    }
    return i;
}

#else

bool coreHasNeon() {
    return false;
}

std::size_t premultiplyRowNeon(const uint8_t*, uint8_t*, std::size_t) {
    return 0;
}

#endif

} // namespace fw
