#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// The state one scene hands to the next. Its object survives every scene load; its fields are
// shared by the whole process and set up once, when the object is created.
class GlobalVariables : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    static inline std::string applicationID;
    static inline bool quitGame = false;
    static inline bool startInterstitialShown = false;
    static inline int32_t selectedCharacterIndex = 0;
    static inline std::vector<int32_t> unlockables;
    // The patient unlock slots 0..3, one token each, as stored under "Deca".
    static inline std::vector<std::string> characterPrefs;
    static inline bool playLoadingDepart = false;
    static inline owie::Ref<owie::SceneObject> unlockingCharacter;
    static inline owie::Ref<GlobalVariables> globalVariables;

    static constexpr int kSlotCount = 4;
    static constexpr std::array<const char*, kSlotCount> kLockedTokens = {"djak", "prvak", "uci",
                                                                          "skolu"};
    static constexpr std::array<const char*, kSlotCount> kUnlockedTokens = {"tavun", "merkol",
                                                                            "zibran", "lopeja"};
    static constexpr const char* kDefaultDeca = "djak,prvak,uci,skolu";
    static constexpr const char* kPlaceholderApplicationId = "com.example.owieclinic";

    void OnCreate() override;
    // Bound in scene data; the argument is not read.
    void DisableLog(std::string msg);

    // The slot tokens of a stored "Deca" value, always exactly four of them.
    static std::vector<std::string> SlotsFromDeca(const std::string& deca);
    static bool SlotUnlocked(int slot);
    // Back to the values before set-up (tests start each case from here).
    static void ResetShared();
};

}  // namespace game
