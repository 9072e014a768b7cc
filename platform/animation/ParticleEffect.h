#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"

namespace owie {

class TypeRegistry;
class World;

struct Particle {
    Vec3 position;  // the effect's local space, or world space when the effect says so
    float size = 1;
    Color color;
    float rotation = 0;  // degrees
    Vec2 velocity;
    float age = 0;
    float life = 1;
    // The colour it was given from the effect's `colors`, kept while it fades.
    Color tint;
    bool tinted = false;
    // World units per unit of the effect's numbers, taken at emission (1 in local space).
    float unit = 1;
};

// Sprite particles: a burst when played, then `rate` a second for `duration` seconds (again
// and again when looping, with a burst each time round). Each flies off at `speed` within
// `spread` degrees around `direction` (90 is up), falls by `gravity`, and blends from the
// start to the end size and colour over its life. Directions come from owie::Random, so a
// seeded run repeats exactly.
//
// Sizes, speeds and gravity are in the units of the effect's own object: under a canvas those
// are layout units, so what the scene says is what is drawn. Local-space particles get that
// from the object's transform; world-space ones are converted by the object's scale when they
// are emitted.
//
// Stop() only ends the emission: the effect is playing until its last particle has died.
// Switching the effect off clears it; switching it on plays it again when `playOnAwake`.
class ParticleEffect : public Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);

    float rate = 10;
    int32_t burst = 0;
    float duration = 1;
    bool looping = false;
    float life = 1;
    float speed = 1;
    // Each particle flies at `speed` less up to this fraction of it, so a burst fills out
    // instead of flying as one ring (0: all alike, and no random draw is made).
    float speedVariation = 0;
    float direction = 90;
    float spread = 360;
    float gravity = 0;
    float spin = 0;  // degrees a second
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor;
    Color endColor;
    // When set, each particle takes one of these at random in place of startColor and keeps
    // its hue while its alpha goes to endColor's (a confetti of the art's colours).
    std::vector<Color> colors;
    // Particles start anywhere in a box of this size around the effect (a shower from a
    // line across the top); zero: all at its centre.
    Vec2 area;
    Sprite sprite;
    bool playOnAwake = false;
    // World space leaves particles behind when the effect moves; local space carries them along.
    bool worldSpace = false;
    int32_t maxParticles = 500;

    void Play();
    void Stop();
    // Removes the live particles at once (emission goes on if it was on).
    void Clear() { particles_.clear(); }
    bool IsPlaying() const { return emitting_ || !particles_.empty(); }
    bool IsEmitting() const { return emitting_; }
    std::span<const Particle> Particles() const { return particles_; }

    void Advance(float dt);
    // Every effect that is switched on and on an active object, of `world` or of all worlds.
    static void AdvanceAll(float dt, const World* world = nullptr);

    void OnEnable() override;
    void OnDisable() override;
    ~ParticleEffect() override;

private:
    void Emit(int count);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    double elapsed_ = 0;  // into the current emission round
    double owed_ = 0;     // particles due but not yet whole
    bool listed_ = false;
};

}  // namespace owie
