#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// The main menu's rate popup: a star press or "no thanks" answers it for good ("alreadyRated"),
// and a star press sends the grown-up to the store page.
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

    void RateClicked(int32_t number);
    void ShowRateMenu();
    void HideRateMenu(owie::SceneObject* menu);
    void NoThanks();

    // The store page's address for a web address of the store: the query after its first "?".
    // Without a "?" there is no query naming the game, so the result is empty and nothing opens.
    static std::string StoreAddress(const std::string& webAddress);
    static void ResetShared();

private:
    owie::Routine ActivateStars(int32_t number);
    void StoreAnswer();
};

}  // namespace game
