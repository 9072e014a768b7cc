/*
 * Keeps the screen's size in static state and passes resolution requests to an installed handler,
 * or takes them as the new size when there is none.
 */
#include "platform/core/Screen.h"

namespace owie {
namespace {
Screen::ResolutionHandler& Handler() {
    static Screen::ResolutionHandler handler;
    return handler;
}
}  // namespace

void Screen::SetResolution(int width, int height, bool fullScreen) {
    ++requests_;
    fullScreen_ = fullScreen;
    // With a handler, width_ and height_ keep their old values until SetSize is called.
    if (Handler()) {
        Handler()(width, height, fullScreen);
    } else {
        width_ = width;
        height_ = height;
    }
}

Vec2 Screen::FromReference(Vec2 reference) {
    // On a 1080 by 1920 screen the reference point (360, 640) becomes (540, 960).
    return {reference.x * static_cast<float>(width_) / kReferenceWidth,
            reference.y * static_cast<float>(height_) / kReferenceHeight};
}

void Screen::SetSize(int width, int height, float dpi) {
    width_ = width;
    height_ = height;
    dpi_ = dpi;
}

void Screen::SetResolutionHandler(ResolutionHandler handler) {
    Handler() = std::move(handler);
}

}  // namespace owie
