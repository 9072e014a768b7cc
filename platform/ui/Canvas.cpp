/*
 * Sizes a UI root in layout units and keeps it over the main camera's view. LocalRect multiplies
 * the view by the units per world unit, and Fit scales the object by the inverse, so the two agree
 * as long as the camera is unchanged. Fit writes the scale and position only when called, so a
 * camera change needs another call.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/scene/TypeRegistry.h"

namespace owie {

float Canvas::LayoutUnitsPerWorldUnit() const {
    Camera* cam = Camera::Main();
    // orthographicSize is half the view's height: 5 gives 10 world units, and 1280 / 10 = 128.
    float worldHeight = cam ? 2 * cam->orthographicSize : 10.0f;
    return referenceHeight / worldHeight;
}

Rect Canvas::LocalRect() const {
    Vec2 size{referenceWidth, referenceHeight};
    if (Camera* cam = Camera::Main()) {
        Vec2 view = cam->ViewSize();
        float k = LayoutUnitsPerWorldUnit();
        size = {view.x * k, view.y * k};
    } else if (Screen::Width() > 0 && Screen::Height() > 0) {
        // No camera: the reference area as large as the screen holds it, and what is left over.
        auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
        // The smaller ratio keeps the reference area whole: 1080 x 2400 gives k = 1.5 and a size
        // of 720 x 1600.
        float k = std::min(w / referenceWidth, h / referenceHeight);
        size = {w / k, h / k};
    }
    return {{-size.x / 2, -size.y / 2}, {size.x / 2, size.y / 2}};
}

void Canvas::Fit() {
    SceneObject& o = Object();
    float s = 1.0f / LayoutUnitsPerWorldUnit();
    o.SetLocalScale({s, s, 1});
    if (Camera* cam = Camera::Main()) {
        Vec3 eye = cam->Object().Position();
        // The canvas keeps its own z, so following the camera does not change its depth.
        o.SetPosition({eye.x, eye.y, o.Position().z});
    }
}

void Canvas::RegisterType(TypeRegistry& registry) {
    registry.Add<Canvas>("Canvas")
        .Field("referenceWidth", &Canvas::referenceWidth)
        .Field("referenceHeight", &Canvas::referenceHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace owie
