/*
 * Holds the game-wide state that outlives a scene: the chosen character, the character slots and a
 * few flags. Creation reads the stored "Deca" text, or stores the default on a first run, and
 * splits it into one token per slot. SlotUnlocked later compares those tokens with the unlocked
 * ones. The values are shared, so creating the component starts them afresh and ResetShared
 * empties them.
 */
#include "game/Scripts/GlobalVariables.h"

#include "game/Scripts/TemplateScripts/GiftPlasters.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/PreferenceStore.h"

namespace game {

using owie::Log;
using owie::Prefs;

std::vector<std::string> GlobalVariables::SlotsFromDeca(const std::string& deca) {
    std::vector<std::string> tokens;
    size_t start = 0;
    while (true) {
        size_t comma = deca.find(',', start);
        // At the last token comma is npos, and substr cuts the resulting oversized length to the
        // end of the text. An empty text still yields one empty token.
        tokens.push_back(deca.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (tokens.size() == kSlotCount) return tokens;
    // A damaged value keeps what it can: a slot with no token of its own is locked (its
    // default token), and tokens past the fourth belong to no slot. Unlocked patients that are
    // still readable stay unlocked.
    Log::Warning("Stored \"Deca\" has " + std::to_string(tokens.size()) +
                 " slot tokens instead of 4; missing slots count as locked");
    // Drops tokens past the fourth and pads a short list with empty strings, which the loop below
    // replaces by locked tokens. With two tokens stored, slots 0 and 1 keep theirs and slots 2 and
    // 3 become locked.
    tokens.resize(kSlotCount);
    std::vector<std::string> slots;
    for (int i = 0; i < kSlotCount; ++i) {
        bool present =
            static_cast<size_t>(i) < tokens.size() && !tokens[static_cast<size_t>(i)].empty();
        slots.push_back(present ? tokens[static_cast<size_t>(i)]
                                : std::string(kLockedTokens[static_cast<size_t>(i)]));
    }
    return slots;
}

bool GlobalVariables::SlotUnlocked(int slot) {
    // The size test also covers the time before OnCreate and after ResetShared, when
    // characterPrefs is empty and each slot counts as locked.
    if (slot < 0 || slot >= kSlotCount || static_cast<size_t>(slot) >= characterPrefs.size())
        return false;
    return characterPrefs[static_cast<size_t>(slot)] == kUnlockedTokens[static_cast<size_t>(slot)];
}

void GlobalVariables::OnCreate() {
    // The plasters won on the daily reward's gift days.
    GiftPlasters::Load();
    playLoadingDepart = false;
    Object().GetWorld().MarkPersistent(&Object());
    applicationID = owie::Settings::GetString("applicationID", kPlaceholderApplicationId);
    std::string deca;
    // The default is written back at once, so the key exists from the first run on.
    if (Prefs().HasKey("Deca")) {
        deca = Prefs().GetString("Deca");
    } else {
        deca = kDefaultDeca;
        Prefs().SetString("Deca", deca);
    }
    characterPrefs = SlotsFromDeca(deca);
    globalVariables = this;
    selectedCharacterIndex = 0;
    quitGame = false;
    startInterstitialShown = false;
}

void GlobalVariables::DisableLog(std::string /*msg*/) {
    Log::SetEnabled(false);
}

void GlobalVariables::ResetShared() {
    applicationID.clear();
    quitGame = false;
    startInterstitialShown = false;
    selectedCharacterIndex = 0;
    unlockables.clear();
    characterPrefs.clear();
    playLoadingDepart = false;
    unlockingCharacter = nullptr;
    globalVariables = nullptr;
}

void GlobalVariables::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<GlobalVariables>("GlobalVariables")
        .Operation("DisableLog", &GlobalVariables::DisableLog);
}

}  // namespace game
