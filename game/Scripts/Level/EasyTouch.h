#pragma once

#include "platform/core/Math.h"

namespace owie {
class SceneObject;
}

namespace game {

class ItemDragScript;

// Easy touch, for the youngest and for children who cannot drag: a tap lifts a tool and a tap
// on one of its glowing spots sends it there to work by itself. A grown-ups' setting, kept in
// the preferences (off unless set).
class EasyTouch {
public:
    static constexpr const char* kKey = "EasyTouch";
    static bool On();
    static void Set(bool on);

    // What a tap has lifted now, if anything (one thing at a time).
    static ItemDragScript* Lifted();
    static void SetLifted(ItemDragScript* drag);
    // Whether a press at `screenPoint` lands on `spot`: within its rectangle, grown to at
    // least a fingertip's reach for the small ones. The distance to its middle, or a negative
    // number when it is not reached.
    static float Reach(const owie::SceneObject& spot, owie::Vec2 screenPoint);
    // Where a lifted object hovers: a little above where it lay.
    static owie::Vec3 HoverOver(const owie::SceneObject& object);
    static void ResetShared();

    // Layout units: a fingertip's reach around a spot, and how high a lifted thing hovers.
    static constexpr float kFingertip = 60;
    static constexpr float kHoverHeight = 90;
};

}  // namespace game
