#pragma once

#include <cstdint>

namespace fw {

// a × b / 255 for two 8-bit values, rounded to the nearest: scales a colour channel by an alpha or opacity.
[[nodiscard]] constexpr uint8_t mulByte(unsigned a, unsigned b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

} // namespace fw
