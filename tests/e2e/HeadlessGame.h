#pragma once

#include <string>

#include "app/Player.h"
#include "game/GameTypes.h"
#include "platform/core/Screen.h"
#include "platform/scene/SceneManager.h"

namespace game::test {

// The real game, headless on a phone-shaped screen, from a fresh preference file to the main
// menu. Returns "" on success, or what went wrong.
inline std::string StartAtMainMenu(owie::Player& player, const std::string& prefsPath) {
    ResetGameState();
    owie::Screen::SetSize(720, 1280, 320);
    owie::Options o;
    o.headless = true;
    o.prefsPath = prefsPath;
    std::string error;
    if (!player.Start(o, &error)) return error;
    for (int i = 0; i < 600 && owie::SceneManager::Get().ActiveScene().name != "MainScene"; ++i)
        player.Frame();
    if (owie::SceneManager::Get().ActiveScene().name != "MainScene")
        return "the main menu never came";
    return "";
}

}  // namespace game::test
