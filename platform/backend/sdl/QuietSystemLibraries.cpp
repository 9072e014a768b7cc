#include "platform/backend/sdl/QuietSystemLibraries.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdlib>

namespace owie {
namespace {

extern "C" void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}
extern "C" void IgnoreWayland(const char*, va_list) {}

using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using WaylandHandler = void (*)(const char*, va_list);

// Wayland looks for its socket in XDG_RUNTIME_DIR unless it is given one outright; without
// either it cannot connect, and only complains.
bool WaylandUnreachable() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    bool socketGiven = std::getenv("WAYLAND_SOCKET") || (display && display[0] == '/');
    return !socketGiven && (!runtime || runtime[0] != '/');
}

// The libraries stay loaded: SDL opens them by the same names later and so gets the very
// copies whose complaints go nowhere. A library that is missing has nothing to say.
template <class Setter, class Handler>
void SetHandler(const char* library, const char* setter, Handler handler) {
    void* handle = ::dlopen(library, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) return;
    if (auto set = reinterpret_cast<Setter>(::dlsym(handle, setter))) set(handler);
}

}  // namespace

void QuietSystemLibraries() {
    static const bool quieted = [] {
        SetHandler<int (*)(AlsaHandler)>("libasound.so.2", "snd_lib_error_set_handler",
                                         &IgnoreAlsa);
        // Only when it cannot work anyway: in a Wayland session its lines may matter.
        if (WaylandUnreachable())
            SetHandler<void (*)(WaylandHandler)>("libwayland-client.so.0",
                                                 "wl_log_set_handler_client", &IgnoreWayland);
        return true;
    }();
    static_cast<void>(quieted);
}

}  // namespace owie
