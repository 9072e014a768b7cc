#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The plasters a child wins on the daily reward's gift days: each marks its slot of
// `GlobalVariables::unlockables`, kept under "Unlockables" as the six slots joined with ","
// ("0,0,0,0,1,0"), so a file without the key loads as every slot locked.
class GiftPlasters {
public:
    static constexpr const char* kKey = "Unlockables";
    // The stored slots into `GlobalVariables::unlockables` (six zeros before any win).
    static void Load();
    // Marks the slot won and saves it.
    static void Unlock(int32_t slot);
    static bool Unlocked(int32_t slot);
    // The slots of `giftSlots` still to win, in order.
    static std::vector<int32_t> StillLocked(const std::vector<int32_t>& giftSlots);
    static std::vector<int32_t> Parse(const std::string& stored);
};

}  // namespace game
