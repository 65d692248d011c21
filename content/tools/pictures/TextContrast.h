#pragma once

#include "pictures/Canvas.h"

#include <cairo.h>

#include <optional>
#include <string>

namespace content {

// Every text of the pack is read on what lies behind it; a text whose colour is too close to that
// (below kMinimumContrast, the usual floor for small text) stops the build.
inline constexpr double kMinimumContrast = 4.5;
// A text is read against its outline when the outline is at least this share of the text's size (thinner
// ones leave the letters on the picture under them).
inline constexpr double kOutlineShare = 0.12;

// The contrast of two opaque colours, from 1 (the same) to 21 (black on white).
[[nodiscard]] double contrastRatio(const Rgba& first, const Rgba& second);

// The mean colour of the surface's pixels in the device-space box, or none when they are mostly
// transparent (the picture is shown over something the tool cannot see).
[[nodiscard]] std::optional<Rgba> meanColourBehind(cairo_surface_t* surface, double x0, double y0, double x1,
                                                   double y1);

// `colour` laid over the opaque `behind` (its alpha applied).
[[nodiscard]] Rgba over(const Rgba& colour, const Rgba& behind);

// `colour` made darker (or lighter, when `other` is the darker) until text in it reads on `other`, or on
// `other` in it: the colour of a text or of its outline that keeps its hue. A colour that already reads is
// returned as it is.
[[nodiscard]] Rgba readableOn(const Rgba& colour, const Rgba& other);

// A text as drawn, and what it is read against.
struct TextSample {
    std::string text;
    Rgba colour;
    Rgba behind;
    [[nodiscard]] double getContrast() const { return contrastRatio(over(colour, behind), behind); }
};

} // namespace content
