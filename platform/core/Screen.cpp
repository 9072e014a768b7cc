#include "platform/core/Screen.h"

namespace owie {
namespace {
struct Resolution {
    Screen::ResolutionHandler handler;
};
Screen::ResolutionHandler& Handler() {
    return EngineContext::Current().Service<Resolution>().handler;
}
}  // namespace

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

Vec2 Screen::FromReference(Vec2 reference) {
    return {reference.x * static_cast<float>(S().width) / kReferenceWidth,
            reference.y * static_cast<float>(S().height) / kReferenceHeight};
}

void Screen::SetSize(int width, int height, float dpi) {
    auto& s = S();
    s.width = width;
    s.height = height;
    s.dpi = dpi;
}

void Screen::SetResolutionHandler(ResolutionHandler handler) {
    Handler() = std::move(handler);
}

}  // namespace owie
