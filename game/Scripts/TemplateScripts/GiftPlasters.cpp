/*
 * Keeps six won-or-not flags in one shared vector and mirrors them to a comma-joined preference
 * string. Load fills the vector from the store, Unlock changes it and writes all of it back, and
 * the queries read only the vector, so Load has to come before them.
 */
#include "game/Scripts/TemplateScripts/GiftPlasters.h"

#include <charconv>

#include "game/Scripts/GlobalVariables.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

namespace game {
namespace {

constexpr size_t kSlots = 6;

}  // namespace

std::vector<int32_t> GiftPlasters::Parse(const std::string& stored) {
    std::vector<int32_t> slots(kSlots, 0);
    size_t start = 0;
    for (size_t i = 0; i < kSlots && start <= stored.size(); ++i) {
        size_t comma = stored.find(',', start);
        // After the last comma, `comma - start` is a huge unsigned count, which substr cuts off at
        // the end of the text.
        std::string token = stored.substr(start, comma - start);
        int32_t value = 0;
        // The whole token must be a number. "1,x,7" gives 1,0,1,0,0,0: any non-zero value becomes
        // 1, and slots absent from the text stay 0.
        auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        // A damaged slot stays locked; the others keep what they won.
        if (error == std::errc() && end == token.data() + token.size()) slots[i] = value != 0;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return slots;
}

void GiftPlasters::Load() {
    auto& prefs = owie::Prefs();
    GlobalVariables::unlockables =
        prefs.HasKey(kKey) ? Parse(prefs.GetString(kKey)) : std::vector<int32_t>(kSlots, 0);
}

void GiftPlasters::Unlock(int32_t slot) {
    auto& slots = GlobalVariables::unlockables;
    if (slot < 0 || static_cast<size_t>(slot) >= kSlots) {
        owie::Log::Warning("GiftPlasters: no plaster slot " + std::to_string(slot));
        return;
    }
    // Makes the index below valid even when the vector is still empty or short.
    slots.resize(kSlots, 0);
    slots[static_cast<size_t>(slot)] = 1;
    std::string stored;
    for (int32_t s : slots) {
        if (!stored.empty()) stored += ',';
        stored += std::to_string(s);
    }
    owie::Prefs().SetString(kKey, stored);
    owie::Prefs().Save();
}

// A slot outside the vector, negative ones included, counts as locked, so StillLocked lists it
// too.
bool GiftPlasters::Unlocked(int32_t slot) {
    const auto& slots = GlobalVariables::unlockables;
    return slot >= 0 && static_cast<size_t>(slot) < slots.size() &&
           slots[static_cast<size_t>(slot)] != 0;
}

std::vector<int32_t> GiftPlasters::StillLocked(const std::vector<int32_t>& giftSlots) {
    std::vector<int32_t> locked;
    for (int32_t slot : giftSlots) {
        if (!Unlocked(slot)) locked.push_back(slot);
    }
    return locked;
}

}  // namespace game
