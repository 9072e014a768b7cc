#include "game/Scripts/Level/EasyTouch.h"

#include "platform/store/PreferenceStore.h"

namespace game {

bool EasyTouch::On() {
    return owie::Prefs().GetInt(kKey) != 0;
}

void EasyTouch::Set(bool on) {
    owie::Prefs().SetInt(kKey, on ? 1 : 0);
}

}  // namespace game
