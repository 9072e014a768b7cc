/*
 * Makes the window by direct call, so preloading does nothing.
 */
#include "app/GameWindow.h"

namespace owie {

std::unique_ptr<GameWindow> MakeGameWindow(std::string*) {
    return MakeSdlWindow();
}

void PreloadGameWindow() {}

}  // namespace owie
