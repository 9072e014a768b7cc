#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace owie {

// An orthographic camera: it shows 2 x orthographicSize world units from bottom to top, centred
// on its object. Screen points are pixels with the origin at the bottom left.
class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.55f, 0.8f, 0.95f, 1};

    // The first active camera.
    static Camera* Main();

    float Aspect() const;
    float PixelsPerUnit() const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
};

}  // namespace owie
