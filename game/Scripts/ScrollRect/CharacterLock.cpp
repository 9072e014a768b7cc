/*
 * Opens a patient card's lock, either at scene start when its slot is already unlocked or on
 * request, by setting lockType to 0, the value the carousel reads before it lets a patient be
 * picked.
 */
#include "game/Scripts/ScrollRect/CharacterLock.h"

#include "game/Scripts/GlobalVariables.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

void CharacterLock::OnFirstFrame() {
    if (!GlobalVariables::SlotUnlocked(lockIndex)) return;
    // The end of the unlock animation: the lock is already open.
    if (auto* anim = Object().GetComponent<owie::Animator>()) anim->Play("CharacterUnlocked", 0, 1);
    // Clears the lock type set in the scene, so the carousel accepts the card without
    // UnlockCharacter being called.
    lockType = 0;
}

void CharacterLock::CharacterClicked() {
    if (lockType == 2) GlobalVariables::unlockingCharacter = &Object();
}

// Does nothing on a card that is already open, so calling it twice is harmless. LockImage is
// optional; the type is cleared with or without it.
void CharacterLock::UnlockCharacter() {
    if (lockType != 1 && lockType != 2) return;
    if (lockType == 2) owie::Log::Info("Ovde ga otkljucava");
    if (owie::SceneObject* image = Object().Find("LockImage")) image->SetActive(false);
    lockType = 0;
}

void CharacterLock::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<CharacterLock>("CharacterLock")
        .Field("lockType", &CharacterLock::lockType)
        .Field("lockIndex", &CharacterLock::lockIndex)
        .Field("timerHolder", &CharacterLock::timerHolder)
        .Field("timerText", &CharacterLock::timerText)
        .Operation("CharacterClicked", &CharacterLock::CharacterClicked)
        .Operation("UnlockCharacter", &CharacterLock::UnlockCharacter);
}

}  // namespace game
