/*
 * Plays a ParticleEffect in a small world and checks its live particles: how many there are, where
 * they fly, how they look and when the effect counts as playing. Load replaces what the world held
 * with one root carrying the given JSON fields, activates it and hands back the effect. The effect
 * starts by playOnAwake or Play, and time moves with Run, or with Advance on the effect alone.
 * Scatter is repeatable because SetUp seeds the shared Random.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/ParticleEffect.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiTypes.h"

namespace owie::test {
namespace {

class ParticleEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiTypes();
        RegisterAnimationTypes();
        AttachAnimation(hooks);
        // The same seed for each test makes the ranges and counts below repeatable; it does not
        // start over between two loads within one test.
        Random::Seed(7);
    }

    // A root "Sparkles" carrying an effect with these fields ("rate": 5, ...).
    ParticleEffect* Load(const std::string& fields, const std::string& placement = "") {
        // Old roots go first, so a loop can call Load again, but a pointer from an earlier Load
        // must not be used afterwards. Placement goes in front of components and has to end in a
        // comma.
        for (const auto& r : world.Roots()) world.Destroy(r.get());
        world.FlushDestroyed();
        std::vector<std::string> problems;
        auto doc = SceneLoader::Parse(R"({"objects": [{"name": "Sparkles", )" + placement +
                                          R"("components": [{"type": "ParticleEffect", )" + fields +
                                          "}]}]}",
                                      "Test.json", problems);
        auto built = doc ? SceneLoader::Build(*doc, "Test.json", world, problems) : std::nullopt;
        // ASSERT cannot be used in a function that returns a value, so the failure is noted here
        // and the caller checks for null.
        EXPECT_TRUE(built) << ::testing::PrintToString(problems);
        if (!built) return nullptr;
        SceneLoader::Activate(*built);
        return built->roots[0]->GetComponent<ParticleEffect>();
    }
    void Run(double seconds) {
        // Run(0) takes no step, so a point at time 0 sees the effect as it is right after loading.
        for (long n = std::lround(seconds * 60); n > 0; --n) world.Step(1.0 / 60);
    }

    World world;
    WorldHooks hooks{world};
};

TEST_F(ParticleEffectTest, LiveParticleCountFollowsBurstRateLifeAndCap) {
    struct Point {
        double at;
        int expected;
        int slack;  // rate emission may land one frame either side
        bool playing;
    };
    struct Case {
        const char* name;
        const char* fields;
        std::vector<Point> points;
    };
    // The counts follow from the fields: 60 a second with a life of 0.5 s settles at 30, and a
    // burst of 5 per 1 s round has come three times by 2.5 s, giving 15. The cap cuts a burst of
    // 100 to 40 and, as nothing dies within 1 s, leaves the rate no room.
    const Case cases[] = {
        {"a burst lives out its life",
         R"("burst": 12, "rate": 0, "life": 0.5, "playOnAwake": true)",
         {{0, 12, 0, true}, {0.25, 12, 0, true}, {1.5, 0, 0, false}}},
        {"a rate for its duration",
         R"("rate": 30, "duration": 1, "life": 10, "playOnAwake": true)",
         {{0.5, 15, 1, true}, {2, 30, 1, true}}},
        {"looping settles at rate times life",
         R"("rate": 60, "duration": 1, "looping": true, "life": 0.5, "playOnAwake": true)",
         {{3, 30, 2, true}}},
        {"looping bursts each round",
         R"("burst": 5, "rate": 0, "duration": 1, "looping": true, "life": 10, "playOnAwake": true)",
         {{0.5, 5, 0, true}, {1.5, 10, 0, true}, {2.5, 15, 0, true}}},
        {"never more than the cap",
         R"("burst": 100, "rate": 50, "maxParticles": 40, "life": 5, "playOnAwake": true)",
         {{0, 40, 0, true}, {1, 40, 0, true}}},
        {"nothing without play", R"("burst": 5, "rate": 10)", {{1, 0, 0, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleEffect* fx = Load(c.fields);
        ASSERT_NE(fx, nullptr);
        double played = 0;
        for (const auto& p : c.points) {
            Run(p.at - played);
            played = p.at;
            EXPECT_NEAR(static_cast<int>(fx->Particles().size()), p.expected, p.slack)
                << "at " << p.at << " s";
            EXPECT_EQ(fx->IsPlaying(), p.playing) << "at " << p.at << " s";
        }
    }
}

TEST_F(ParticleEffectTest, StopEndsEmissionAndTheEffectPlaysUntilItsLastParticleDies) {
    ParticleEffect* fx = Load(R"("rate": 20, "looping": true, "life": 0.5, "playOnAwake": true)");
    ASSERT_NE(fx, nullptr);
    // With 20 a second and a life of 0.5 s about 10 are alive by now, of mixed ages, so some die
    // soon after Stop.
    Run(1);
    size_t live = fx->Particles().size();
    ASSERT_GT(live, 0u);
    fx->Stop();
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_FALSE(fx->IsEmitting());
    Run(0.25);
    EXPECT_LT(fx->Particles().size(), live);
    EXPECT_TRUE(fx->IsPlaying());
    // At 0.55 s after Stop even the youngest particle is past its life of 0.5 s.
    Run(0.3);
    EXPECT_TRUE(fx->Particles().empty());
    EXPECT_FALSE(fx->IsPlaying());

    // Switched off it clears; switched on it plays again on its own.
    fx->Play();
    Run(0.5);
    SceneObject& holder = fx->Object();
    holder.SetActive(false);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_TRUE(fx->Particles().empty());
    holder.SetActive(true);
    EXPECT_TRUE(fx->IsEmitting());
}

TEST_F(ParticleEffectTest, ParticlesFlyFallAndBlendOverTheirLife) {
    const char* fields =
        R"("burst": 1, "rate": 0, "spread": 0, "direction": 0, "speed": 2, "gravity": 4,
        "life": 1, "startSize": 1, "endSize": 0, "startColor": [1, 1, 1, 1], "endColor": [1, 0, 0, 0],
        "spin": 90, "playOnAwake": true, "worldSpace": )";
    struct Case {
        bool worldSpace;
        Vec3 start;
        Vec2 heading;  // the effect is turned a quarter, which only world space sees
    };
    // Local particles start at the origin and fly along +x. In world space they start at the
    // effect's (3, 4), and its turn of 90 degrees makes the heading +y.
    const Case cases[] = {{false, {0, 0, 0}, {1, 0}}, {true, {3, 4, 0}, {0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.worldSpace ? "world space" : "local space");
        ParticleEffect* fx = Load(std::string(fields) + (c.worldSpace ? "true" : "false"),
                                  R"("position": [3, 4], "rotation": 90, )");
        ASSERT_NE(fx, nullptr);
        ASSERT_EQ(fx->Particles().size(), 1u);
        EXPECT_NEAR(Distance(fx->Particles()[0].position, c.start), 0, 1e-4);
        Run(0.5);
        ASSERT_EQ(fx->Particles().size(), 1u);
        const Particle& p = fx->Particles()[0];
        float t = 0.5f, g = 4;
        Vec3 moved = p.position - c.start;
        EXPECT_NEAR(moved.x, 2 * t * c.heading.x, 1e-3);
        // Gravity pulls down by 0.5 * 4 * 0.25 = 0.5 in both spaces, so y moves by -0.5 locally
        // and by 1 - 0.5 = 0.5 in the world. The wider tolerance leaves room for motion summed
        // frame by frame.
        EXPECT_NEAR(moved.y, 2 * t * c.heading.y - 0.5f * g * t * t, 0.05);
        EXPECT_NEAR(p.size, 0.5, 1e-3);
        EXPECT_NEAR(p.color.g, 0.5, 1e-3);
        EXPECT_NEAR(p.color.a, 0.5, 1e-3);
        EXPECT_FLOAT_EQ(p.color.r, 1);
        // Spin alone counts: 90 degrees a second for 0.5 s. The effect's own turn is not added,
        // even in world space.
        EXPECT_NEAR(p.rotation, 45, 1e-2);
    }
}

TEST_F(ParticleEffectTest, TheSameSeedScattersTheSameWay) {
    ParticleEffect* fx = Load(R"("burst": 20, "rate": 0, "speed": 1, "life": 5)");
    ASSERT_NE(fx, nullptr);
    // Clear drops the last burst so that just the new 20 are compared, and seeding comes right
    // before Play so that its draws begin at the same place.
    auto scatter = [&](uint64_t seed) {
        fx->Clear();
        Random::Seed(seed);
        fx->Play();
        Run(0.2);
        std::vector<Vec3> out;
        for (const auto& p : fx->Particles()) out.push_back(p.position);
        return out;
    };
    auto first = scatter(42);
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(scatter(42), first);
    EXPECT_NE(scatter(43), first);
}

}  // namespace
}  // namespace owie::test

namespace owie::test {
namespace {

// A burst with speed variation fills out between the slowest and the full speed; without it
// every particle flies at the one speed.
TEST_F(ParticleEffectTest, SpeedVariationSpreadsABurstBetweenItsSlowestAndFullSpeed) {
    for (float variation : {0.0f, 0.6f}) {
        SCOPED_TRACE(variation);
        ParticleEffect* fx =
            Load(std::string(R"("burst": 40, "rate": 0, "speed": 100, "life": 5, )") +
                 R"("speedVariation": )" + std::to_string(variation));
        ASSERT_NE(fx, nullptr);
        fx->Play();
        // The first particle replaces these values; with no particles at all the checks below
        // would fail and not pass by chance.
        float slowest = 1e9f, fastest = 0;
        for (const Particle& p : fx->Particles()) {
            slowest = std::min(slowest, p.velocity.Length());
            fastest = std::max(fastest, p.velocity.Length());
        }
        EXPECT_LE(fastest, 100.001f);
        EXPECT_GE(slowest, 100 * (1 - variation) - 0.001f);
        if (variation == 0) {
            EXPECT_NEAR(slowest, 100, 0.001f);
        } else {
            // At 0.6 the speeds range from 40 to 100, and the 40 particles must cover more than
            // half of those 60.
            EXPECT_GT(fastest - slowest, 30);
        }
    }
}

// World-space particles take the effect's numbers in its object's units, as local ones do.
TEST_F(ParticleEffectTest, WorldSpaceParticlesAreSizedInTheirObjectsUnits) {
    ParticleEffect* fx = Load(R"("burst": 1, "rate": 0, "speed": 10, "startSize": 20,
                                 "endSize": 20, "life": 2, "worldSpace": true)",
                              R"("scale": [0.5, 0.5, 1], )");
    ASSERT_NE(fx, nullptr);
    fx->Play();
    ASSERT_EQ(fx->Particles().size(), 1u);
    // Scale 0.5 halves both: size 20 becomes 10 and speed 10 becomes 5.
    EXPECT_FLOAT_EQ(fx->Particles()[0].size, 10);
    EXPECT_FLOAT_EQ(fx->Particles()[0].velocity.Length(), 5);
    fx->Advance(0.5f);
    // Start and end size are equal, so a change after Advance would mean the scale was lost or
    // applied again.
    EXPECT_FLOAT_EQ(fx->Particles()[0].size, 10);
}

}  // namespace
}  // namespace owie::test

namespace owie::test {
namespace {

// A confetti effect: each particle is one of the listed colours and keeps it while it fades;
// with an area they start spread over it, turned with the effect in world space.
TEST_F(ParticleEffectTest, ParticlesTakeTheirColourFromTheListAndStartOverTheArea) {
    ParticleEffect* fx = Load(R"("burst": 60, "rate": 0, "speed": 0, "life": 1, "area": [200, 20],
                                 "colors": [[1, 0, 0, 1], [0, 0, 1, 1]], "endColor": [1, 1, 1, 0],
                                 "worldSpace": true)",
                              R"("position": [10, 0], "rotation": 90, )");
    ASSERT_NE(fx, nullptr);
    fx->Play();
    ASSERT_EQ(fx->Particles().size(), 60u);
    int red = 0, blue = 0;
    float lowest = 1e9f, highest = -1e9f;
    for (const Particle& p : fx->Particles()) {
        // Exact comparison works because a particle takes a listed colour as it is and not a mix
        // of two.
        bool isRed = p.color.r == 1 && p.color.b == 0;
        bool isBlue = p.color.r == 0 && p.color.b == 1;
        EXPECT_TRUE(isRed || isBlue);
        red += isRed;
        blue += isBlue;
        // Turned a quarter, the box's 200 runs up and down, its 20 across.
        EXPECT_LE(std::abs(p.position.x - 10), 10.001f);
        lowest = std::min(lowest, p.position.y);
        highest = std::max(highest, p.position.y);
    }
    EXPECT_GT(red, 10);
    EXPECT_GT(blue, 10);
    // Speed is 0, so these are the starting places; 60 of them should cover more than 150 of the
    // 200.
    EXPECT_GT(highest - lowest, 150);
    fx->Advance(0.5f);
    for (const Particle& p : fx->Particles()) {
        // Half of the life has passed. Blending the whole colour toward the white endColor would
        // lift green to 0.5; it must stay 0 while alpha alone falls from 1 to 0.5.
        EXPECT_TRUE(p.color.g == 0 && (p.color.r == 1 || p.color.b == 1)) << "the hue stays";
        EXPECT_NEAR(p.color.a, 0.5f, 1e-4);
    }
}

}  // namespace
}  // namespace owie::test
