/*
 * Simulates sprite particles on the CPU and keeps each enabled effect in a list owned by its
 * world's context. AdvanceAll walks that list and calls Advance, which moves and ages the live
 * particles, removes the dead ones, then works out how many new ones are due and hands that number
 * to Emit. Play and the end of each looping round go through Emit too, so the particle limit is
 * applied in one place. OnEnable and OnDisable keep list membership in step with listed_.
 */
#include "platform/animation/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ActiveList.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

namespace owie {
namespace {

struct RunningParticleEffects {
    ActiveList<ParticleEffect> list;
};

ActiveList<ParticleEffect>& Running(EngineContext& context) {
    return context.Service<RunningParticleEffects>().list;
}

// One joins and leaves the list of its own world's context, whichever is current.
ActiveList<ParticleEffect>& Running(const ParticleEffect& one) {
    return Running(one.Object().GetWorld().Context());
}

float Lerp(float a, float b, float u) {
    return a + (b - a) * u;
}

// A frame longer than this many rounds of a looping effect emits for the last ones only.
constexpr int kMaxRoundsPerAdvance = 4;

}  // namespace

// Restarts the round and drops any fraction owed, but keeps live particles. The burst appears at
// once, without waiting for Advance.
void ParticleEffect::Play() {
    emitting_ = true;
    elapsed_ = 0;
    owed_ = 0;
    Emit(burst);
}

void ParticleEffect::Stop() {
    emitting_ = false;
}

void ParticleEffect::Emit(int count) {
    // With 490 live and a limit of 500, a request for 20 gives 10. The rest are dropped, not
    // postponed.
    count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
    if (count <= 0) return;
    Vec3 origin;
    float turn = 0;
    float unit = 1;
    if (worldSpace) {
        origin = Object().Position();
        turn = Object().Rotation();
        Vec3 scale = Object().LossyScale();
        // Only the x scale is used, and its absolute value keeps sizes positive on a mirrored
        // object.
        unit = std::abs(scale.x);
    }
    for (int i = 0; i < count; ++i) {
        // The order and number of random draws decide what a seeded run repeats, so moving or
        // adding one changes every later particle.
        float angle = (direction + turn + Random::Range(-spread / 2, spread / 2)) * kDegToRad;
        Particle p;
        p.position = origin;
        if (area.x != 0 || area.y != 0) {
            // The box turns with the effect and is measured in its units.
            Vec2 at{Random::Range(-area.x / 2, area.x / 2), Random::Range(-area.y / 2, area.y / 2)};
            float c = std::cos(turn * kDegToRad), s = std::sin(turn * kDegToRad);
            p.position =
                p.position + Vec3{(at.x * c - at.y * s) * unit, (at.x * s + at.y * c) * unit, 0};
        }
        float pace = speed;
        if (speedVariation > 0)
            pace *= 1 - std::min(speedVariation, 1.0f) * Random::Range(0.0f, 1.0f);
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * (pace * unit);
        p.unit = unit;
        p.size = startSize * unit;
        p.color = startColor;
        if (!colors.empty()) {
            // This relies on the integer Range leaving out its upper bound, as the count itself is
            // not a valid index.
            p.tint = colors[static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size())))];
            p.tinted = true;
            p.color = p.tint;
        }
        // Life is fixed at emission, while sizes and gravity are read from the effect every frame.
        p.life = life;
        particles_.push_back(p);
    }
}

void ParticleEffect::Advance(float dt) {
    if (dt < 0) dt = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * p.unit * dt;
        p.position = p.position + Vec3{p.velocity.x * dt, p.velocity.y * dt, 0};
        p.rotation += spin * dt;
        // A life of zero counts as fully aged, which avoids dividing by zero.
        float u = p.life > 0 ? std::min(p.age / p.life, 1.0f) : 1.0f;
        p.size = Lerp(startSize, endSize, u) * p.unit;
        if (p.tinted) {
            p.color = {p.tint.r, p.tint.g, p.tint.b, Lerp(p.tint.a, endColor.a, u)};
        } else {
            p.color = {Lerp(startColor.r, endColor.r, u), Lerp(startColor.g, endColor.g, u),
                       Lerp(startColor.b, endColor.b, u), Lerp(startColor.a, endColor.a, u)};
        }
    }
    // Removal comes before emission to free room under the limit, and before the emitting check so
    // particles still die after Stop.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!emitting_) return;

    double before = elapsed_;
    elapsed_ += dt;
    double emitting = dt;
    int rounds = 0;
    if (duration <= 0) {
        // A zero-length effect is its burst only.
        emitting = 0;
        emitting_ = false;
    } else if (elapsed_ >= duration) {
        if (looping) {
            // With duration 1, an elapsed time of 3.2 makes 3 rounds and leaves 0.2 in the next.
            rounds = static_cast<int>(elapsed_ / duration);
            elapsed_ -= rounds * static_cast<double>(duration);
        } else {
            // Only the part of the frame inside the duration emits: from 0.9 of 1, a 0.5 frame
            // counts as 0.1.
            emitting = std::max(0.0, duration - before);
            emitting_ = false;
        }
    }
    // The fraction carries over: rate 10 over 0.25 seconds owes 2.5, so 2 are emitted and 0.5
    // waits.
    owed_ += rate * emitting;
    int whole = static_cast<int>(owed_);
    owed_ -= whole;
    Emit(whole);
    for (int r = 0; r < std::min(rounds, kMaxRoundsPerAdvance); ++r) Emit(burst);
}

void ParticleEffect::AdvanceAll(float dt, const World* world) {
    Running(world ? world->Context() : EngineContext::Current()).ForEach([&](ParticleEffect& e) {
        // The list belongs to a context, so effects of its other worlds are filtered out here.
        if (!world || &e.Object().GetWorld() == world) e.Advance(dt);
    });
}

void ParticleEffect::OnEnable() {
    if (!listed_) {
        Running(*this).Add(this);
        listed_ = true;
    }
    if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
    if (listed_) {
        Running(*this).Remove(this);
        listed_ = false;
    }
    emitting_ = false;
    particles_.clear();
}

ParticleEffect::~ParticleEffect() {
    // The list is found through the object and its world, so both must still be reachable if the
    // effect is listed here.
    if (listed_) Running(*this).Remove(this);
}

void ParticleEffect::RegisterType(TypeRegistry& registry) {
    registry.Add<ParticleEffect>("ParticleEffect")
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

}  // namespace owie
