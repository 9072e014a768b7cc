/*
 * Loads a level with the mini-games' sounds added and gives their tests shared steps: opening a
 * game by dragging tool 0, and reading whether the tray is locked. LoadGame comes first, since it
 * sets the level and the camera for the rest.
 */
#pragma once
#include <string>
#include "tests/game/level/LevelSceneFixture.h"

namespace game::test {

// Changes the first match only. When nothing matches, the text stays as it is and no error is
// raised, so the search text must follow the scene's JSON exactly.
inline void ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
}

// The treatment scene with the two mini-games' sounds added to its sound manager.
inline std::string MiniGameLevel(const LevelSceneDef& def) {
    std::string scene = LevelScene(def);
    ReplaceOnce(
        scene, R"("spraySound": "Sounds/Spray")",
        R"("spraySound": "Sounds/Spray", "boneMatchedSound": "Sounds/Bone", "blueDirtSound": "Sounds/Dirt")");
    ReplaceOnce(
        scene,
        R"({"name": "Spray", "components": [{"type": "AudioSource", "clip": "SpraySound"}]},)",
        R"({"name": "Spray", "components": [{"type": "AudioSource", "clip": "SpraySound"}]},
                   {"name": "Bone", "components": [{"type": "AudioSource", "clip": "BoneMatchedSound"}]},
                   {"name": "Dirt", "components": [{"type": "AudioSource", "clip": "BlueDirtSound"}]},)");
    return scene;
}

class MiniGameSceneTest : public LevelSceneTest {
protected:
    void LoadGame(const LevelSceneDef& def) {
        Scenes({{"Level", MiniGameLevel(def)}});
        Frames(1);
        level = LevelManager::levelManager.Get();
        cam = owie::Camera::Main();
    }
    // Drags tool 0 onto its target `i`, which opens its mini-game, and lets go.
    void OpenGameOn(int i) {
        GrabOnto(i);
        Frames(2);
        Release(ScreenOf(Tool()->targetItems.at(static_cast<size_t>(i))->Path()));
        Seconds(0.3);
    }
    bool TrayUnlocked() {
        // Looks at the ten even numbers from 0 to 18. If some tools are on and others off,
        // TrayUnlocked and TrayLocked are both false.
        for (int k = 0; k < 19; k += 2) {
            if (!Drag(k)->Enabled()) return false;
        }
        return true;
    }
    bool TrayLocked() {
        for (int k = 0; k < 19; k += 2) {
            if (Drag(k)->Enabled()) return false;
        }
        return true;
    }
};

}  // namespace game::test
