#pragma once
#include <cstdint>
#include <vector>
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// One sticker for each patient ever healed, kept in the preferences under "Stickers" (one bit
// per patient, so files from before it load unchanged: no key, no stickers). The board shows
// in each patient's slot that patient's sticker once earned, and the empty slot until then.
class StickerBoard : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    std::vector<owie::Ref<owie::Image>> slots;
    std::vector<owie::Sprite> stickers;
    owie::Sprite emptySlot;

    void OnEnable() override { Show(); }
    void Show();
    // The patient's sticker is flying here: its slot stays empty until it lands.
    void Hold(int patient);
    void Land();

    static int32_t Earned();
    static bool Has(int patient);
    // Records the patient's sticker and saves it at once: a healed patient is never lost.
    static void Earn(int patient);
    static constexpr const char* kKey = "Stickers";
    static constexpr int kMostPatients = 31;

private:
    int onItsWay_ = -1;
};

}  // namespace game
