/*
 * Makes the corner's component types known to the type registry under the names that scene data
 * uses, and puts back the state they share outside of any scene.
 */
#include "game/Scripts/Menu/CornerTypes.h"

#include "game/Scripts/Menu/Bedtime.h"
#include "game/Scripts/Menu/CoinJar.h"
#include "game/Scripts/Menu/CornerTexts.h"
#include "game/Scripts/Menu/GrownUpsCorner.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

// GrownUpsCorner::RegisterType and CornerText::RegisterType list the same names, so a new field or
// operation belongs in both places. Renaming a string here breaks the scene data that uses it;
// renaming the C++ member alone does not.
void RegisterCornerTypes() {
    auto& r = owie::TypeRegistry::Get();
    r.Add<GrownUpsCorner>("GrownUpsCorner")
        .Field("switchOnSprite", &GrownUpsCorner::switchOnSprite)
        .Field("switchOffSprite", &GrownUpsCorner::switchOffSprite)
        .Field("choiceColour", &GrownUpsCorner::choiceColour)
        .Field("chosenColour", &GrownUpsCorner::chosenColour)
        .Field("lineWidth", &GrownUpsCorner::lineWidth)
        .Operation("Toggle", &GrownUpsCorner::Toggle)
        .Operation("SetReminder", &GrownUpsCorner::SetReminder)
        .Operation("AskReset", &GrownUpsCorner::AskReset)
        .Operation("ConfirmReset", &GrownUpsCorner::ConfirmReset)
        .Operation("CancelReset", &GrownUpsCorner::CancelReset)
        .Operation("OpenWebPrivacy", &GrownUpsCorner::OpenWebPrivacy)
        .Operation("Close", &GrownUpsCorner::Close);
    r.Add<CornerText>("CornerText").Field("key", &CornerText::key);
    r.Add<CoinJar>("CoinJar")
        .Field("countText", &CoinJar::countText)
        .Field("flyingCoin", &CoinJar::flyingCoin)
        .Field("jarAnimator", &CoinJar::jarAnimator)
        .Operation("Tapped", &CoinJar::Tapped);
    r.Add<Bedtime>("Bedtime")
        .Operation("GrownUpTapped", &Bedtime::GrownUpTapped)
        .Operation("PictureTapped", &Bedtime::PictureTapped);
}

// Clears a language set through SetLanguage, so that texts follow the environment again.
void ResetCornerState() {
    Bedtime::ResetShared();
    CornerTexts::SetLanguage(std::nullopt);
}

}  // namespace game
