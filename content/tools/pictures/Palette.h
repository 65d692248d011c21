/*
 * Gives names to opaque and translucent colours built by hex() at compile time, which the picture
 * files pull in with a using directive. Several hues come as a face colour and a darker one for
 * rims, so the two are best changed together.
 */
#pragma once

#include "pictures/Canvas.h"

namespace content::palette {

// The pack's few colours, so every picture belongs to the same set.
inline constexpr Rgba kWhite = hex(0xffffff);
inline constexpr Rgba kInk = hex(0x5a3a6e);
inline constexpr Rgba kPink = hex(0xff7eb6);
inline constexpr Rgba kPinkDark = hex(0xe0508f);
inline constexpr Rgba kPinkPale = hex(0xffe1ef);
inline constexpr Rgba kPurple = hex(0x9b6bff);
inline constexpr Rgba kPurpleDark = hex(0x7443d9);
inline constexpr Rgba kLavender = hex(0xebe0ff);
inline constexpr Rgba kTeal = hex(0x35c4c0);
inline constexpr Rgba kTealDark = hex(0x1f9995);
inline constexpr Rgba kGreen = hex(0x5ccf5c);
inline constexpr Rgba kGreenDark = hex(0x3a9e3a);
inline constexpr Rgba kYellow = hex(0xffd23f);
inline constexpr Rgba kYellowDark = hex(0xe8a91a);
inline constexpr Rgba kOrange = hex(0xff9a3c);
inline constexpr Rgba kRed = hex(0xf0465a);
inline constexpr Rgba kBlue = hex(0x4a8cff);
inline constexpr Rgba kBlueDark = hex(0x2d62c8);
inline constexpr Rgba kGrey = hex(0xb8b3c2);
// The map's grey step overlay writes 0x8a8496 out itself, so a change here does not reach it.
inline constexpr Rgba kGreyDark = hex(0x8a8496);
inline constexpr Rgba kSkin = hex(0xffdcc4);
inline constexpr Rgba kSkinShade = hex(0xf2b99a);
// The second argument is the alpha, so skin under it shows through.
inline constexpr Rgba kBlush = hex(0xff9fb0, 0.6);

} // namespace content::palette
