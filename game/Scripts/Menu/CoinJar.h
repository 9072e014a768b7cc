#pragma once

#include <cstdint>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// The coin jar on the main menu's chair. It shows the coins the child has taken from the daily
// rewards, kept under "Coins" (nothing is bought with them: what a child takes is kept and seen
// again), and a reward's coins fly into it one after another.
class CoinJar : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    owie::Ref<owie::Text> countText;
    // A hidden coin, copied for each one that flies; its parent is the layer they fly in.
    owie::Ref<owie::SceneObject> flyingCoin;
    // "Catch" as a coin lands, "Jiggle" when tapped.
    owie::Ref<owie::Animator> jarAnimator;

    static constexpr const char* kKey = "Coins";
    static constexpr int kFlyingCoins = 8;
    static constexpr double kFlightSeconds = 0.7;
    static constexpr double kCoinInterval = 0.08;

    static int32_t Coins();
    // Keeps `amount` more coins at once and, with a jar on screen, flies them in from `from`
    // (a world point).
    static void Take(int32_t amount, owie::Vec3 from);
    static CoinJar* Instance();

    void OnCreate() override;
    void OnDestroy() override;
    // Bound to the jar: a jingle and a jiggle.
    void Tapped();

    // The coins the jar shows now (less than Coins() while some are still flying).
    int32_t Shown() const { return shown_; }

private:
    owie::Routine Fly(int32_t amount, owie::Vec3 from);
    owie::Routine FlyOne(owie::Ref<owie::SceneObject> coin, owie::Vec3 from, int32_t adds);
    void Show();
    int32_t shown_ = 0;
};

}  // namespace game
