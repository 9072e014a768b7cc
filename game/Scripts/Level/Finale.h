#pragma once
#include <vector>
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace owie {
class TypeRegistry;
}

namespace game {

class StickerBoard;

// The "all better" ending, on the ending photo's popup. When the photo shows with every task
// of the patient done, it becomes a finale: the healed patient waves beside it, stars shower
// and a jingle plays ("Finale" on `show`, whose clip starts them), and the patient's sticker
// flies to the sticker board; then two big buttons, another patient or home, take the place
// of the photo's own. Shown before the treatment is done, the photo is the plain photo.
class Finale : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    owie::Ref<owie::Animator> show;
    owie::Ref<owie::Image> waveHand;
    std::vector<owie::Sprite> waveHands;  // one per patient
    owie::Ref<owie::Image> sticker;
    owie::Ref<StickerBoard> board;
    // The photo's OK and close buttons, put away in the finale.
    std::vector<owie::Ref<owie::SceneObject>> photoButtons;
    owie::Ref<owie::SceneObject> choices;
    // When the sticker leaves the photo for the board, and how long its flight takes.
    float flightDelay = 1.5f;
    float flightSeconds = 0.9f;
    static constexpr double kPopAt = 0.6;
    static constexpr double kPopSeconds = 0.3;

    void OnEnable() override;
    // The patient's waving hand and sticker, put on as the level opens so that their art is
    // made ahead with the rest of the scene's rather than in the finale's frames.
    void Dress(int patient);
    bool Played() const { return played_; }
    // The sticker has landed and the two buttons are up.
    bool ChoicesShown() const;

private:
    void ShowPhoto(bool finale);
    owie::Routine Fly(int patient);
    bool played_ = false;
};

}  // namespace game
