/*
 * Converts points between screen pixels and the reference layout, and keeps the screen's size,
 * insets and full-screen flag in the current engine context. Both conversions work from the
 * screen's centre with one shared scale, so they undo each other. A resolution request either goes
 * to an installed handler or is written straight into that state.
 */
#include "platform/core/Screen.h"

#include <algorithm>

namespace owie {
namespace {
struct Resolution {
    Screen::ResolutionHandler handler;
};
Screen::ResolutionHandler& Handler() {
    return EngineContext::Current().Service<Resolution>().handler;
}
}  // namespace

// With a handler installed, only the full-screen flag changes here; width and height stay as they
// were unless the handler changes them.
void Screen::SetResolution(int width, int height, bool fullScreen) {
    auto& s = S();
    s.fullScreen = fullScreen;
    if (Handler()) {
        Handler()(width, height, fullScreen);
    } else {
        s.width = width;
        s.height = height;
    }
}

float Screen::ReferenceScale() {
    auto& s = S();
    // The smaller ratio keeps the whole area visible: 1080x2400 gives min(1.5, 1.875) = 1.5.
    return std::min(static_cast<float>(s.width) / kReferenceWidth,
                    static_cast<float>(s.height) / kReferenceHeight);
}

Vec2 Screen::FromReference(Vec2 reference) {
    auto& s = S();
    float k = ReferenceScale();
    // On a 1080x2400 screen, reference (0, 0) lands at x = 540 - 360 * 1.5 = 0 and y = 1200 - 640
    // * 1.5 = 240.
    return {static_cast<float>(s.width) / 2 + (reference.x - kReferenceWidth / 2.0f) * k,
            static_cast<float>(s.height) / 2 + (reference.y - kReferenceHeight / 2.0f) * k};
}

Vec2 Screen::ToReference(Vec2 screen) {
    auto& s = S();
    float k = ReferenceScale();
    // A screen without a size yet has scale 0; the point comes back unchanged instead of being
    // divided by zero.
    if (!(k > 0)) return screen;
    return {kReferenceWidth / 2.0f + (screen.x - static_cast<float>(s.width) / 2) / k,
            kReferenceHeight / 2.0f + (screen.y - static_cast<float>(s.height) / 2) / k};
}

Rect Screen::SafeArea() {
    auto& s = S();
    Rect r{{s.insetLeft, s.insetBottom},
           {static_cast<float>(s.width) - s.insetRight, static_cast<float>(s.height) - s.insetTop}};
    // Insets larger than the screen leave its middle.
    if (r.max.x < r.min.x) r.min.x = r.max.x = static_cast<float>(s.width) / 2;
    if (r.max.y < r.min.y) r.min.y = r.max.y = static_cast<float>(s.height) / 2;
    return r;
}

void Screen::SetSize(int width, int height, float dpi) {
    auto& s = S();
    s.width = width;
    s.height = height;
    s.dpi = dpi;
}

void Screen::SetInsets(float left, float top, float right, float bottom) {
    auto& s = S();
    // Negative insets become 0, and so does NaN, because its comparison with 0 is false.
    auto valid = [](float v) { return v > 0 ? v : 0.0f; };
    s.insetLeft = valid(left);
    s.insetTop = valid(top);
    s.insetRight = valid(right);
    s.insetBottom = valid(bottom);
}

void Screen::SetResolutionHandler(ResolutionHandler handler) {
    Handler() = std::move(handler);
}

}  // namespace owie
