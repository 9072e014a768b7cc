/*
 * Reports a won mini-game to the level: one task only when it belongs to the phase, then the
 * success effect, which brings its own sound.
 */
#include "game/Scripts/Level/ItemGame.h"
#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/core/Log.h"

namespace game {

void ItemGame::GameFinished() {
    LevelManager* level = LevelManager::levelManager.Get();
    if (!level) {
        owie::Log::Warning("ItemGame: no level to report to");
        SoundManager::PlaySound("BigParticle");
        return;
    }
    if (partOfPhase) level->AddCompletedQuest();
    level->PlaySuccessEffect(true);
}

}  // namespace game
