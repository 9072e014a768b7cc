#include "platform/ui/Canvas.h"

#include "platform/core/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/scene/TypeRegistry.h"

namespace owie {

float Canvas::LayoutUnitsPerWorldUnit() const {
    Camera* cam = Camera::Main();
    float worldHeight = cam ? 2 * cam->orthographicSize : 10.0f;
    return referenceHeight / worldHeight;
}

Rect Canvas::LocalRect() const {
    float aspect = Screen::Height() > 0
                       ? static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height())
                       : referenceWidth / referenceHeight;
    float w = referenceHeight * aspect;
    return {{-w / 2, -referenceHeight / 2}, {w / 2, referenceHeight / 2}};
}

void Canvas::Fit() {
    SceneObject& o = Object();
    float s = 1.0f / LayoutUnitsPerWorldUnit();
    o.SetLocalScale({s, s, 1});
    if (Camera* cam = Camera::Main()) {
        Vec3 eye = cam->Object().Position();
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
