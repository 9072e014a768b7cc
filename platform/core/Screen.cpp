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
    if (Handler()) {
        Handler()(width, height, fullScreen);
    } else {
        width_ = width;
        height_ = height;
    }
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
