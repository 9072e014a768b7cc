#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace owie {

// An orthographic camera centred on its object. It shows at least 2 x orthographicSize world
// units from bottom to top and the reference area's share of that across (Screen's reference
// shape), so that area is always seen whole: a wider screen shows more at the sides, a
// narrower one more above and below. Screen points are pixels with the origin at the bottom
// left.
class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.55f, 0.8f, 0.95f, 1};

    // The first active camera.
    static Camera* Main();

    float Aspect() const;
    float PixelsPerUnit() const;
    // The world units the screen shows, across and up.
    Vec2 ViewSize() const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
};

}  // namespace owie
