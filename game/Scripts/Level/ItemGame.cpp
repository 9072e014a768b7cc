/*
 * Reports a won mini-game to the level: counts a quest when the game belongs to the phase, then
 * plays the success effect.
 */
#include "game/Scripts/Level/ItemGame.h"
#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

void ItemGame::GameFinished() {
    LevelManager* level = LevelManager::levelManager.Get();
    // Without a level nothing is counted, and only the sound of the success effect plays.
    if (!level) {
        owie::Log::Warning("ItemGame: no level to report to");
        SoundManager::PlaySound("BigParticle");
        return;
    }
    if (partOfPhase) level->AddCompletedQuest();
    level->PlaySuccessEffect(true);
}

void ItemGame::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<ItemGame>("ItemGame")
        .Field("partOfPhase", &ItemGame::partOfPhase)
        .Operation("GameFinished", &ItemGame::GameFinished);
}

}  // namespace game
