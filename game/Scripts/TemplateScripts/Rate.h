#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// The main menu's rate popup. A star press lights the stars and sends the grown-up to the store
// page through the parents' gate; a grown-up's answer (the gate passed, or "no thanks") ends the
// offers for good ("alreadyRated"). A child's star tap that the gate stops answers nothing, so
// the popup comes again at its next turn.
class Rate : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    std::string rateURL;
    std::string rateUrlAndroid;
    std::string rateUrlIOS;
    std::string rateUrlWinPhone;
    std::string rateUrlWinStore;
    std::string rateUrlMAC;
    static inline int32_t appStartedNumber = 0;
    static inline int32_t alreadyRated = 0;
    bool rateClicked = false;

    void OnFirstFrame() override;
    // Offered again (the menu's star), the popup starts with no star lit.
    void OnEnable() override;

    void RateClicked(int32_t number);
    void ShowRateMenu();
    void HideRateMenu(owie::SceneObject* menu);
    void NoThanks();

    // The store page's address for a web address of the store: the query after its first "?".
    // Without a "?" there is no query naming the game, so the result is empty and nothing opens.
    static std::string StoreAddress(const std::string& webAddress);
    static void ResetShared();

    static constexpr int32_t kStars = 5;

private:
    owie::Routine ActivateStars(int32_t number);
    void LightStar(int32_t i, bool lit);
    static void StoreAnswer();
};

}  // namespace game
