#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace owie {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec2 XY() const { return {x, y}; }
};

inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}

// An axis-aligned rectangle: a layout rectangle, a clip, the bounds of what is drawn.
struct Rect {
    Vec2 min, max;
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// The smallest rectangle holding every point of a range (empty: a zero rectangle); `point`
// takes the point out of an element, such as a vertex's position.
template <class Range, class Point = std::identity>
Rect Bounds(const Range& items, Point point = {}) {
    auto it = std::begin(items);
    const auto end = std::end(items);
    if (it == end) return {};
    Vec2 first = std::invoke(point, *it);
    Rect b{first, first};
    for (; it != end; ++it) {
        Vec2 p = std::invoke(point, *it);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

// What two rectangles share; empty (max below min) when they do not meet.
inline Rect Intersection(const Rect& a, const Rect& b) {
    return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
            {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}

// Colours are not clamped when set; whoever shows them saturates.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color& p, const Color& q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    }
};

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// A 2D affine map (rotation about z, scale, translation) with z carried along separately.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1;  // column-major 2x2: x' = a*x + c*y, y' = b*x + d*y
    float tx = 0, ty = 0, tz = 0;
    float zScale = 1;

    static Affine2D FromTRS(Vec3 t, float rotationDeg, Vec3 s) {
        // Most objects are not rotated: skip the trigonometry for them.
        float cr = 1, sr = 0;
        if (rotationDeg != 0) {
            cr = std::cos(rotationDeg * kDegToRad);
            sr = std::sin(rotationDeg * kDegToRad);
        }
        // The order must match the fields. With 90 degrees and scale (2, 1) the 2x2 part is about
        // 0, 2, -1, 0, so (1, 0) maps to (0, 2) plus the translation.
        return {cr * s.x, sr * s.x, -sr * s.y, cr * s.y, t.x, t.y, t.z, s.z};
    }
    Vec3 Apply(Vec3 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z * zScale + tz};
    }
    // The right-hand map is applied first: parent * child takes a point in child space out through
    // the parent.
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b,  b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d,  a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty,
                o.tz * zScale + tz, zScale * o.zScale};
    }
    Affine2D Inverse() const {
        float det = a * d - b * c;
        // A scale of 0 makes the determinant 0; the tiny substitute avoids dividing by zero at the
        // cost of huge entries.
        if (det == 0) det = 1e-20f;
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        float iz = zScale != 0 ? 1 / zScale : 0;
        // The offset is carried through the inverted 2x2 and negated: scale 2 with tx 6 gives 0.5
        // and -3, so 10 goes back to 2.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), -tz * iz, iz};
    }
};

}  // namespace owie
