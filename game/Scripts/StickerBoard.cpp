/*
 * Keeps the healed patients as bits of one stored integer and draws the board from it. Earn sets a
 * bit and saves, Has reads it, and Show picks each slot's sprite; Hold and Land redraw around a
 * sticker in flight.
 */
#include "game/Scripts/StickerBoard.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/PreferenceStore.h"

namespace game {

int32_t StickerBoard::Earned() {
    return owie::Prefs().GetInt(kKey);
}

bool StickerBoard::Has(int patient) {
    // The range test comes first, since shifting by a negative or too large count is undefined.
    return patient >= 0 && patient < kMostPatients && ((Earned() >> patient) & 1) != 0;
}

void StickerBoard::Earn(int patient) {
    if (patient < 0 || patient >= kMostPatients) {
        owie::Log::Warning("StickerBoard: no sticker for patient " + std::to_string(patient));
        return;
    }
    if (Has(patient)) return;
    // Stored 5 (patients 0 and 2) with patient 1 becomes 5 | 2 = 7.
    owie::Prefs().SetInt(kKey, static_cast<int32_t>(Earned() | (int32_t{1} << patient)));
    owie::Prefs().Save();
}

void StickerBoard::Show() {
    for (size_t p = 0; p < slots.size(); ++p) {
        owie::Image* slot = slots[p].Get();
        if (!slot) continue;
        int patient = static_cast<int>(p);
        // An earned patient without an entry in stickers also gets the empty slot.
        bool shown = Has(patient) && patient != onItsWay_ && p < stickers.size();
        slot->sprite = shown ? stickers[p] : emptySlot;
    }
}

void StickerBoard::Hold(int patient) {
    onItsWay_ = patient;
    Show();
}

void StickerBoard::Land() {
    onItsWay_ = -1;
    Show();
}

void StickerBoard::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<StickerBoard>("StickerBoard")
        .Field("slots", &StickerBoard::slots)
        .Field("stickers", &StickerBoard::stickers)
        .Field("emptySlot", &StickerBoard::emptySlot);
}

}  // namespace game
