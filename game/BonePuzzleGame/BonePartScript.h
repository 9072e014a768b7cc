#pragma once
#include <cstdint>
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace owie {
class TypeRegistry;
}

namespace game {

class ItemDragScript;

// A bone piece (`part` true) or the slot it belongs in (`part` false). A held piece that touches
// the slot of its own index glides into it; a piece let go elsewhere travels back home.
class BonePartScript : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    int32_t boneIndex = 0;
    bool boneMatched = false;
    owie::Vec3 startPosition;
    bool holdingThisPart = false;
    bool part = false;

    void OnFirstFrame() override;
    bool OnPointerDown(const owie::PointerEvent& e) override;
    void OnPointerUp(const owie::PointerEvent& e) override;
    void OnPause(bool paused) override;
    void OnOverlapBegin(owie::TriggerShape& other) override;

    void ReturnToStartPosition();

    // Closer than this to home a let-go piece stays put; within it a returning piece lands.
    static constexpr float kHomeDistance = 2;
    static constexpr double kReturnInterval = 0.01;
    static constexpr float kSnapDistance = 0.02f;
    static constexpr float kSnapRate = 15;
    static constexpr double kSnapInterval = 0.02;
    static constexpr float kReferenceDpi = 96;

private:
    // Easy touch: a tap lifts the piece and its slot glows; a tap on that slot glides it in,
    // a tap anywhere else sends it home.
    void EasyLift();
    void EasyTap(owie::Vec2 screenPoint);
    BonePartScript* OwnSlot() const;
    void GlowSlot(bool glow);
    ItemDragScript* Drag() const;
    void SetShapeOn(bool on);
    void LetGo();
    void StopReturning();
    owie::Routine Return();
    owie::Routine SnapTo(owie::Vec3 target);

    owie::RoutineId returning_;
};

}  // namespace game
