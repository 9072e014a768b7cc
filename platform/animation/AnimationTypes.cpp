#include "platform/animation/AnimationTypes.h"

#include "platform/animation/Animator.h"
#include "platform/animation/ParticleEffect.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

namespace owie {

void RegisterAnimationTypes() {
    auto& r = TypeRegistry::Get();
    r.Add<Animator>("Animator")
        .Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("parameters", &Animator::parameters)
        .Field("entry", &Animator::entry)
        .Operation("Play", &Animator::PlayState);
    r.Add<ParticleEffect>("ParticleEffect")
        .Field("rate", &ParticleEffect::rate)
        .Field("burst", &ParticleEffect::burst)
        .Field("duration", &ParticleEffect::duration)
        .Field("looping", &ParticleEffect::looping)
        .Field("life", &ParticleEffect::life)
        .Field("speed", &ParticleEffect::speed)
        .Field("speedVariation", &ParticleEffect::speedVariation)
        .Field("direction", &ParticleEffect::direction)
        .Field("spread", &ParticleEffect::spread)
        .Field("gravity", &ParticleEffect::gravity)
        .Field("spin", &ParticleEffect::spin)
        .Field("startSize", &ParticleEffect::startSize)
        .Field("endSize", &ParticleEffect::endSize)
        .Field("startColor", &ParticleEffect::startColor)
        .Field("endColor", &ParticleEffect::endColor)
        .Field("colors", &ParticleEffect::colors)
        .Field("area", &ParticleEffect::area)
        .Field("sprite", &ParticleEffect::sprite)
        .Field("playOnAwake", &ParticleEffect::playOnAwake)
        .Field("worldSpace", &ParticleEffect::worldSpace)
        .Field("maxParticles", &ParticleEffect::maxParticles)
        .Operation("Play", &ParticleEffect::Play)
        .Operation("Stop", &ParticleEffect::Stop)
        .Operation("Clear", &ParticleEffect::Clear);
}

int AttachAnimation(World& world) {
    return world.AddSystem(FramePhase::Advance, [w = &world] {
        float dt = Time::DeltaTime();
        Animator::AdvanceAll(dt, w);
        ParticleEffect::AdvanceAll(dt, w);
    });
}

}  // namespace owie
