/*
 * Plain value types for 2D layout: a vector, a size, and a rectangle composed of the two.
 * Arithmetic returns new values, and the compound assignments are built on those same operators. A
 * rectangle stores only origin and size; its edges and centres are worked out on each call, so
 * nothing has to be kept in step when a field changes. The containment and intersection tests
 * compare those edges and expect a width and height that are not negative.
 */
#pragma once

#include <cmath>

namespace engine {

/// A point or vector in points (design units). y grows upwards.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // There is no check for zero, and floating-point division would then give infinities or NaN;
    // getNormalized tests the length first for this reason.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { return *this = *this + o; }
    Vec2& operator-=(const Vec2& o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison: results that differ only by rounding are unequal, so computed positions
    // are better compared with fuzzyEquals.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    // hypot avoids the overflow that squaring large components can cause; lengthSquared lacks that
    // protection but spares the root when only an order is needed.
    float length() const { return std::hypot(x, y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float distanceSquared(const Vec2& o) const { return (x - o.x) * (x - o.x) + (y - o.y) * (y - o.y); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when `o` lies counter-clockwise of this vector and zero when they are parallel: (1,
    // 0) with (0, 1) gives 1.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    /// Angle of the vector from the x axis, in radians, counter-clockwise.
    float getAngle() const { return std::atan2(y, x); }
    /// Unit vector in the same direction; the zero vector stays zero.
    Vec2 getNormalized() const;
    /// Rotated counter-clockwise by `radians` about the origin.
    Vec2 rotateByAngle(float radians) const;
    // The tolerance is inclusive and applies to each axis separately, so the accepted area is a
    // square, not a circle.
    bool fuzzyEquals(const Vec2& o, float tolerance) const;

    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

/// A width and height in points.
struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }

    static const Size ZERO;
};

/// An axis-aligned rectangle: bottom-left origin plus size.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }

    /// True when `p` lies inside or on the border.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Touching edges count: x spans 0 to 2 and 2 to 5 meet, because neither maximum is below the
    // other's minimum.
    constexpr bool intersectsRect(const Rect& o) const {
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    /// The smallest rectangle holding both.
    Rect unionWithRect(const Rect& o) const;

    static const Rect ZERO;
};

} // namespace engine
