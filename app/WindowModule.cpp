#include <dlfcn.h>

#include "app/GameWindow.h"
#include "app/Player.h"

#ifndef OWIE_WINDOW_MODULE
#define OWIE_WINDOW_MODULE "owie-window.so"
#endif

namespace owie {

// The module lies in lib/owie-clinic beside the data's share/owie-clinic, in an installed
// prefix and in the build tree alike. It is never unloaded: SDL's threads and exit handlers
// live in it.
std::unique_ptr<GameWindow> MakeGameWindow(std::string* error) {
    std::string data = Player::DataDirectory();
    std::string path = (data.empty() ? std::string(".") : data + "/../..") +
                       "/lib/owie-clinic/" OWIE_WINDOW_MODULE;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto* make =
        module ? reinterpret_cast<GameWindow* (*)()>(::dlsym(module, "OwieMakeWindow")) : nullptr;
    if (!make) {
        const char* why = ::dlerror();
        *error = "The game's window code cannot be loaded (" + std::string(why ? why : path) +
                 "): reinstall the game, or use --headless";
        return nullptr;
    }
    return std::unique_ptr<GameWindow>(make());
}

}  // namespace owie
