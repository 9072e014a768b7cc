/*
 * Makes the animation components known to scene data and drives them once a frame.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/Animator.h"
#include "platform/animation/ParticleEffect.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

namespace owie {

void RegisterAnimationTypes() {
    auto& r = TypeRegistry::Get();
    Animator::RegisterType(r);
    ParticleEffect::RegisterType(r);
}

void AttachAnimation(WorldHooks& hooks) {
    // Passing w makes Animator::AdvanceAll skip the animators of other worlds, so two worlds
    // sharing a context don't advance each other's.
    hooks.AddSystem(FramePhase::Advance, [w = &hooks.GetWorld()] {
        float dt = Time::DeltaTime();
        Animator::AdvanceAll(dt, w);
        ParticleEffect::AdvanceAll(dt, w);
    });
}

}  // namespace owie
