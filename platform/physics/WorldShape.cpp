#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <cmath>

namespace owie {
namespace {

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
Vec2 Perp(Vec2 v) {
    return {-v.y, v.x};
}
bool IsZero(Vec2 v) {
    return v.x == 0 && v.y == 0;
}

// Rounding slack for points exactly on a box's outline, in half-edge lengths.
constexpr float kEdgeSlack = 1e-5f;

float DistanceSqToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len = Dot(ab, ab);
    float t = len > 0 ? std::clamp(Dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
    Vec2 d = p - (a + ab * t);
    return Dot(d, d);
}

bool InsideBox(const WorldShape& box, Vec2 p) {
    float det = Cross(box.halfU, box.halfV);
    if (det == 0) return false;  // a box with no area holds no point
    Vec2 d = p - box.center;
    float s = Cross(d, box.halfV) / det;
    float t = Cross(box.halfU, d) / det;
    return std::abs(s) <= 1 + kEdgeSlack && std::abs(t) <= 1 + kEdgeSlack;
}

// Zero inside the box, else the squared distance to its outline.
float DistanceSqToBox(const WorldShape& box, Vec2 p) {
    if (InsideBox(box, p)) return 0;
    Vec2 c = box.center, u = box.halfU, v = box.halfV;
    Vec2 corners[4] = {c + u + v, c - u + v, c - u - v, c + u - v};
    float best = DistanceSqToSegment(p, corners[3], corners[0]);
    for (int i = 0; i < 3; ++i)
        best = std::min(best, DistanceSqToSegment(p, corners[i], corners[i + 1]));
    return best;
}

float ProjectedRadius(const WorldShape& box, Vec2 axis) {
    return std::abs(Dot(box.halfU, axis)) + std::abs(Dot(box.halfV, axis));
}

// Separating axis test on the edge normals. A box squashed flat has one normal only; two flat
// boxes on one line share it, but there the bounds test in Overlap already tells them apart.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    Vec2 axes[4];
    int count = 0;
    for (const WorldShape* s : {&a, &b}) {
        if (!IsZero(s->halfU)) axes[count++] = Perp(s->halfU);
        if (!IsZero(s->halfV)) axes[count++] = Perp(s->halfV);
    }
    Vec2 between = b.center - a.center;
    for (int i = 0; i < count; ++i) {
        if (std::abs(Dot(between, axes[i])) >
            ProjectedRadius(a, axes[i]) + ProjectedRadius(b, axes[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

WorldShape WorldShape::TurnedBox(Vec2 center, Vec2 size, float degrees) {
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return Box(center, Vec2{c, s} * (size.x / 2), Vec2{-s, c} * (size.y / 2));
}

Bounds2D WorldShape::Bounds() const {
    Vec2 extent = kind == Kind::Circle ? Vec2{radius, radius}
                                       : Vec2{std::abs(halfU.x) + std::abs(halfV.x),
                                              std::abs(halfU.y) + std::abs(halfV.y)};
    return {center - extent, center + extent};
}

bool WorldShape::Contains(Vec2 point) const {
    if (kind == Kind::Circle) {
        Vec2 d = point - center;
        return Dot(d, d) <= radius * radius;
    }
    return InsideBox(*this, point);
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (!a.Bounds().Overlaps(b.Bounds())) return false;
    // An unturned box is its own bounds, so for two of them the bounds have said it all.
    if (a.AxisAligned() && b.AxisAligned()) return true;
    if (a.kind == WorldShape::Kind::Circle && b.kind == WorldShape::Kind::Circle) {
        Vec2 d = b.center - a.center;
        float r = a.radius + b.radius;
        return Dot(d, d) <= r * r;
    }
    if (a.kind == WorldShape::Kind::Box && b.kind == WorldShape::Kind::Box)
        return BoxesOverlap(a, b);
    const WorldShape& circle = a.kind == WorldShape::Kind::Circle ? a : b;
    const WorldShape& box = a.kind == WorldShape::Kind::Circle ? b : a;
    return DistanceSqToBox(box, circle.center) <= circle.radius * circle.radius;
}

}  // namespace owie
