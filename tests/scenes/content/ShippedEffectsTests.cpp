#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/animation/ParticleEffect.h"
#include "platform/backend/render/RenderListBuilder.h"
#include "platform/ui/UiGroup.h"
#include "tests/scenes/content/ContentSceneFixture.h"

namespace game::test {
namespace {

struct Seen {
    int particles = 0;
    float largest = 0;  // pixels across
    owie::Rect spread{{1e9f, 1e9f}, {-1e9f, -1e9f}};
};

// What the screen shows of particles (quads that belong to no object).
Seen SeenParticles(const owie::World& world) {
    owie::RenderList list;
    owie::RenderListBuilder::Build(world, list);
    Seen s;
    for (const auto& item : list.items) {
        const auto* q = std::get_if<owie::RenderQuad>(&item);
        if (!q || !q->objectPath.empty() || q->vertices.empty()) continue;
        ++s.particles;
        s.largest = std::max(s.largest, std::min(q->pixelSize.x, q->pixelSize.y));
        for (const auto& v : q->vertices) {
            s.spread.min = {std::min(s.spread.min.x, v.position.x),
                            std::min(s.spread.min.y, v.position.y)};
            s.spread.max = {std::max(s.spread.max.x, v.position.x),
                            std::max(s.spread.max.y, v.position.y)};
        }
    }
    return s;
}

// Every particle effect of every scene, played where it sits, is clearly seen on a
// 720 x 1280 screen: particles several pixels wide that fly apart. Catches sizes and speeds
// written in the wrong units.
TEST_F(ContentSceneTest, EveryShippedEffectIsClearlySeen) {
    int effects = 0;
    for (const std::string& scene : SceneNames()) {
        Load(scene);
        Frames(1);
        std::vector<owie::Ref<owie::ParticleEffect>> found;
        ForEachObject([&](owie::SceneObject& o) {
            if (auto* fx = o.GetComponent<owie::ParticleEffect>()) found.emplace_back(fx);
        });
        for (const auto& ref : found) {
            owie::ParticleEffect* fx = ref.Get();
            if (!fx) continue;
            ++effects;
            // Shown where it sits, as if its popup were open (once awake, a popup's animator
            // has put its card at its hidden scale).
            for (owie::SceneObject* o = &fx->Object(); o; o = o->Parent()) o->SetActive(true);
            for (owie::SceneObject* o = &fx->Object(); o; o = o->Parent()) {
                owie::Vec3 k = o->LocalScale();
                if (k.x == 0 || k.y == 0) o->SetLocalScale({1, 1, 1});
                if (auto* group = o->GetComponent<owie::UiGroup>()) group->alpha = 1;
            }
            for (const auto& other : found) {
                if (other && other.Get() != fx) other->Clear();
            }
            std::string what = scene + ": " + fx->Object().Path();
            fx->Play();
            // A few frames in, the burst (or the first puffs) is out and on its way.
            for (int i = 0; i < 18; ++i) fx->Advance(1.0f / 60);
            Seen s = SeenParticles(world);

            ASSERT_GT(s.particles, 0) << what;
            EXPECT_GE(s.largest, 8.0f) << what;
            owie::Vec2 size = s.spread.Size();
            EXPECT_GE(std::max(size.x, size.y), 40.0f) << what;
            fx->Clear();
            fx->Stop();
        }
    }
    // The success stars, the spot sparkles and the tool puffs at least.
    EXPECT_GE(effects, 3);
}

}  // namespace
}  // namespace game::test
