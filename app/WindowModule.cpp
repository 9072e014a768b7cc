#include <dlfcn.h>
#include <stdlib.h>

#include <cstdlib>
#include <future>

#include "app/GameWindow.h"
#include "app/Player.h"
#include "platform/core/Application.h"

#ifndef OWIE_WINDOW_MODULE
#define OWIE_WINDOW_MODULE "owie-window.so"
#endif

namespace owie {
namespace {

struct Module {
    GameWindow* (*make)() = nullptr;
    std::string error;
};

// The module lies in OWIE_MODULE_DIR beside the data's share/owie-clinic, in an installed
// prefix and in the build tree alike. It is loaded once and never unloaded: SDL's threads and
// exit handlers live in it.
const Module& WindowModule() {
    static const Module module = [] {
        Module m;
        std::string data = Player::DataDirectory();
        std::string path = (data.empty() ? std::string(".") : data + "/../..") +
                           "/" OWIE_MODULE_DIR "/" OWIE_WINDOW_MODULE;
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle) m.make = reinterpret_cast<GameWindow* (*)()>(::dlsym(handle, "OwieMakeWindow"));
        if (!m.make) {
            const char* why = ::dlerror();
            m.error = "The game's window code cannot be loaded (" + std::string(why ? why : path) +
                      "): reinstall the game, or use --headless";
        }
        return m;
    }();
    return module;
}

}  // namespace

void PreloadGameWindow() {
    // The X input method reads the locale's whole compose table when the window's video starts,
    // a character at a time under a lock once the process has threads: about 9 ms of a start.
    // The game has nothing to type, so it gets an empty table, unless the family chose a compose
    // file. Set here, before the process's first thread: the environment cannot be changed
    // safely once another thread may read it. Programs the game starts (the link opener, the
    // browser it starts) get the family's environment, without it.
    if (!std::getenv("XCOMPOSEFILE")) {
        setenv("XCOMPOSEFILE", "/dev/null", 0);  // NOLINT(concurrency-mt-unsafe): no thread yet
        Application::KeepFromChildren("XCOMPOSEFILE");
    }
    // Waited for at exit, so a start that fails early never quits under a half-loaded module.
    static std::future<void> loading =
        std::async(std::launch::async, [] { static_cast<void>(WindowModule()); });
}

std::unique_ptr<GameWindow> MakeGameWindow(std::string* error) {
    const Module& module = WindowModule();
    if (!module.make) {
        *error = module.error;
        return nullptr;
    }
    return std::unique_ptr<GameWindow>(module.make());
}

}  // namespace owie
