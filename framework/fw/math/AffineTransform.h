#pragma once

#include "fw/math/Rect.h"
#include "fw/math/Vec2.h"

namespace fw {

// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y);
    static AffineTransform scaling(float sx, float sy);
    // Clockwise on screen for a positive angle, with y pointing up.
    static AffineTransform rotationDegrees(float degrees);

    [[nodiscard]] Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The axis-aligned box around the transformed rectangle.
    [[nodiscard]] Rect apply(const Rect& r) const;
    // this after other: the result maps p to this(other(p)).
    [[nodiscard]] AffineTransform concat(const AffineTransform& other) const;
    [[nodiscard]] AffineTransform inverted() const;
    [[nodiscard]] bool isIdentity() const { return *this == identity(); }
    [[nodiscard]] bool hasRotationOrSkew() const { return b != 0.0f || c != 0.0f; }

    constexpr bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
    constexpr bool operator!=(const AffineTransform& o) const { return !(*this == o); }
};

} // namespace fw
