/*
 * A pair of floats with the arithmetic, measuring and interpolation that positions, sizes of steps
 * and scales need.
 */
#pragma once

#include <cmath>

namespace fw {

// A point or a displacement in points.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison; fuzzyEquals suits results of arithmetic, which may differ in the last
    // bits.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] float distance(const Vec2& o) const { return (*this - o).length(); }
    [[nodiscard]] constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // t is not clamped, so values outside 0 to 1 go past the ends. From 10 to 20, t = 0.25 gives
    // 12.5 and t = 1.5 gives 25.
    [[nodiscard]] constexpr Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
    // Tests each axis alone: with eps 1, an offset of (1, 1) passes although its length is about
    // 1.41.
    [[nodiscard]] bool fuzzyEquals(const Vec2& o, float eps) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }

    static constexpr Vec2 zero() { return {0.0f, 0.0f}; }
};

// Lets the scalar stand on the left.
inline constexpr Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

} // namespace fw
