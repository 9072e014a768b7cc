/*
 * Finds the current context's camera and converts between world units and pixels; one scale,
 * PixelsPerUnit, serves both axes and both directions, so conversions round-trip.
 */
#include "platform/core/Camera.h"

#include <algorithm>

#include "platform/core/EngineContext.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"

namespace owie {

Camera* Camera::Main() {
    Ref<Camera>& cached = EngineContext::Current().mainCamera;
    Camera* c = cached.Get();
    // A destroyed camera reads as null here, and a switched-off one fails the check; either leads
    // to a new search.
    if (c && c->IsActiveAndEnabled()) return c;
    if (!World::HasCurrent()) return nullptr;
    c = World::Current().FindObjectOfType<Camera>();
    cached = c;
    return c;
}

float Camera::Aspect() const {
    return Screen::Height() > 0
               ? static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height())
               : 1.0f;
}

float Camera::PixelsPerUnit() const {
    float tall = 2 * orthographicSize;
    float wide = tall * Screen::kReferenceWidth / Screen::kReferenceHeight;
    // The smaller scale wins so neither dimension is cropped: size 5 on 1280 pixels of height
    // allows at most 128 pixels per unit.
    return std::min(static_cast<float>(Screen::Height()) / tall,
                    static_cast<float>(Screen::Width()) / wide);
}

Vec2 Camera::ViewSize() const {
    float ppu = PixelsPerUnit();
    // The negated test also catches NaN; a zero-height screen at size 5 gives 10 x 10.
    if (!(ppu > 0)) return {2 * orthographicSize * Aspect(), 2 * orthographicSize};
    return {static_cast<float>(Screen::Width()) / ppu, static_cast<float>(Screen::Height()) / ppu};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 eye = Object().Position();
    // The eye lands mid-screen; z stays an unscaled depth from it.
    float ppu = PixelsPerUnit();
    return {(world.x - eye.x) * ppu + static_cast<float>(Screen::Width()) / 2,
            (world.y - eye.y) * ppu + static_cast<float>(Screen::Height()) / 2, world.z - eye.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 eye = Object().Position();
    float ppu = PixelsPerUnit();
    // Screen z is a depth from the camera, so 0 returns the camera's own z.
    return {(screen.x - static_cast<float>(Screen::Width()) / 2) / ppu + eye.x,
            (screen.y - static_cast<float>(Screen::Height()) / 2) / ppu + eye.y, screen.z + eye.z};
}

}  // namespace owie
