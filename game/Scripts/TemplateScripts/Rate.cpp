/*
 * Runs the rate popup from star press to stored answer. The first frame derives the store address,
 * and each enabling clears the stars and the click latch. A press lights the stars, asks the
 * platform to open the address and closes the popup after a short wait, while the answer is stored
 * on its own path once the opening is reported. Declining stores the same answer at once.
 */
#include "game/Scripts/TemplateScripts/Rate.h"

#include "game/Scripts/Menu/MenuManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"

namespace game {

std::string Rate::StoreAddress(const std::string& webAddress) {
    size_t first = webAddress.find('?');
    if (first == std::string::npos) return "";
    size_t second = webAddress.find('?', first + 1);
    size_t end = second == std::string::npos ? webAddress.size() : second;
    return "market://details?" + webAddress.substr(first + 1, end - first - 1);
}

void Rate::ResetShared() {
    appStartedNumber = 0;
    alreadyRated = 0;
}

void Rate::OnFirstFrame() {
    rateURL = StoreAddress(rateUrlAndroid);
    if (rateURL.empty())
        owie::Log::Warning(
            "Rate.rateUrlAndroid has no \"?\" before the game's query: a rating opens "
            "no store page");
}

void Rate::StoreAnswer() {
    // Needs no popup: a grown-up may answer the gate after the popup's scene is gone.
    auto& prefs = owie::Prefs();
    // Saved at once, and copied to the shared field so that code reading it in this run sees the
    // answer too.
    prefs.SetInt("alreadyRated", 1);
    prefs.Save();
    alreadyRated = 1;
}

void Rate::OnEnable() {
    rateClicked = false;
    for (int32_t i = 1; i <= kStars; ++i) LightStar(i, false);
}

void Rate::LightStar(int32_t i, bool lit) {
    std::string n = std::to_string(i);
    // Each star sits inside its own background, so the number appears twice in the path: star 3 is
    // "StarBG3/Star3". A star that is not found is passed over.
    owie::SceneObject* star =
        Object().Find("AnimationHolder/Body/ContentHolder/StarsHolder/StarBG" + n + "/Star" + n);
    if (auto* image = star ? star->GetComponent<owie::Image>() : nullptr) image->SetEnabled(lit);
}

void Rate::RateClicked(int32_t number) {
    // One press counts per showing; the latch opens again in OnEnable, so a second tap during the
    // wait cannot start another routine.
    if (rateClicked) return;
    rateClicked = true;
    StartRoutine(ActivateStars(number));
}

owie::Routine Rate::ActivateStars(int32_t number) {
    for (int32_t i = 1; i <= number; ++i) LightStar(i, true);
    if (rateURL.empty()) {
        // No store page to go to: the press is the only answer there can be.
        StoreAnswer();
    } else {
        // Stored once a grown-up has passed the gate, however long that takes; the popup
        // does not wait for it.
        owie::Application::OpenURL(rateURL, [](bool opened) {
            if (opened) StoreAnswer();
        });
    }
    // Leaves the lit stars on view for half a second before the popup closes.
    co_await owie::Wait(0.5);
    HideRateMenu(owie::World::Current().Find("PopUpRate"));
}

void Rate::ShowRateMenu() {
    if (auto* anim = Object().GetComponent<owie::Animator>()) anim->Play("Open", 0, 0);
}

// Closing goes through the MenuManager on "Canvas"; in a scene without one, nothing is closed.
void Rate::HideRateMenu(owie::SceneObject* menu) {
    owie::SceneObject* canvas = owie::World::Current().Find("Canvas");
    if (auto* manager = canvas ? canvas->GetComponent<MenuManager>() : nullptr)
        manager->ClosePopUpMenu(menu);
}

void Rate::NoThanks() {
    StoreAnswer();
    HideRateMenu(owie::World::Current().Find("PopUpRate"));
}

void Rate::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<Rate>("Rate")
        .Field("rateUrlAndroid", &Rate::rateUrlAndroid)
        .Field("rateUrlIOS", &Rate::rateUrlIOS)
        .Field("rateUrlWinPhone", &Rate::rateUrlWinPhone)
        .Field("rateUrlWinStore", &Rate::rateUrlWinStore)
        .Field("rateUrlMAC", &Rate::rateUrlMAC)
        .Operation("RateClicked", &Rate::RateClicked)
        .Operation("ShowRateMenu", &Rate::ShowRateMenu)
        .Operation("HideRateMenu", &Rate::HideRateMenu)
        .Operation("NoThanks", &Rate::NoThanks);
}

}  // namespace game
