/*
 * Measures how well two colours stand apart and finds a colour that reads on another. Channels are
 * turned from sRGB values to linear light, weighted into a luminance, and two luminances become a
 * ratio. Luminance ignores alpha, so a translucent colour has to be flattened with over() first,
 * as readableOn() does. meanColourBehind() averages cairo pixels into one opaque colour.
 */
#include "pictures/TextContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {

namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const Rgba& colour) {
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

} // namespace

double contrastRatio(const Rgba& first, const Rgba& second) {
    const double a = luminance(first);
    const double b = luminance(second);
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Rgba over(const Rgba& colour, const Rgba& behind) {
    const double a = std::clamp(colour.a, 0.0, 1.0);
    return {colour.r * a + behind.r * (1 - a), colour.g * a + behind.g * (1 - a),
            colour.b * a + behind.b * (1 - a), 1.0};
}

Rgba readableOn(const Rgba& colour, const Rgba& other) {
    // A little above the floor, as what lies behind a text is measured on antialiased pixels.
    constexpr double kTarget = kMinimumContrast + 0.2;
    const Rgba solid = over(colour, {1, 1, 1, 1});
    const Rgba end = luminance(other) > luminance(solid) ? Rgba{0, 0, 0, 1} : Rgba{1, 1, 1, 1};
    for (int step = 0; step <= 100; ++step) {
        const double t = step / 100.0;
        const Rgba mixed{solid.r + (end.r - solid.r) * t, solid.g + (end.g - solid.g) * t,
                         solid.b + (end.b - solid.b) * t, 1.0};
        if (contrastRatio(mixed, other) >= kTarget) return mixed;
    }
    // Step 100 has already tried this end, so here even full black or white misses the target.
    return end;
}

std::optional<Rgba> meanColourBehind(cairo_surface_t* surface, double x0, double y0, double x1, double y1) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The box grows outward to whole pixels, right and bottom exclusive: x from 10.2 to 12.1
    // covers columns 10 to 12. A box off the surface becomes empty and yields no colour.
    const int left = std::clamp(static_cast<int>(std::floor(std::min(x0, x1))), 0, width);
    const int right = std::clamp(static_cast<int>(std::ceil(std::max(x0, x1))), 0, width);
    const int top = std::clamp(static_cast<int>(std::floor(std::min(y0, y1))), 0, height);
    const int bottom = std::clamp(static_cast<int>(std::ceil(std::max(y0, y1))), 0, height);
    double r = 0, g = 0, b = 0, alpha = 0;
    long count = 0;
    for (int y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<long>(y) * stride);
        for (int x = left; x < right; ++x) {
            // Premultiplied ARGB in native byte order.
            const uint32_t pixel = row[x];
            alpha += ((pixel >> 24) & 0xff) / 255.0;
            r += ((pixel >> 16) & 0xff) / 255.0;
            g += ((pixel >> 8) & 0xff) / 255.0;
            b += (pixel & 0xff) / 255.0;
            ++count;
        }
    }
    if (count == 0 || alpha < 0.5 * static_cast<double>(count)) return std::nullopt;
    // The sums are premultiplied, so they are divided by the total alpha, not the count: one
    // opaque red pixel beside a clear one gives pure red.
    return Rgba{r / alpha, g / alpha, b / alpha, 1.0};
}

} // namespace content
