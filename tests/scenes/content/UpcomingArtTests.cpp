#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/render/RenderListBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiGroup.h"
#include "tests/scenes/content/ContentSceneFixture.h"

namespace game::test {
namespace {

constexpr float kOvershoot = 1.1f;

// Every picture a scene can show, popups and mini-games included, is listed ahead at least at
// the size it takes once shown (but for an opening popup's overshoot, for which the art cache
// leaves 10%), so it can be made before its first frame. Catches hidden branches the walk
// skips and sizes taken from a popup shrunk to nothing.
TEST_F(ContentSceneTest, EveryPictureASceneShowsIsListedAheadAtItsSize) {
    uint64_t version = 0;
    owie::RenderList list;
    for (const std::string& scene : SceneNames()) {
        Load(scene);
        Frames(1);
        owie::RenderListBuilder::Build(world, list);
        EXPECT_GT(list.upcomingVersion, version) << scene << ": a new scene is listed anew";
        version = list.upcomingVersion;
        std::vector<owie::UpcomingArt> upcoming = list.upcoming;
        // Everything shown at once, as if every popup and panel were open.
        ForEachObject([](owie::SceneObject& o) { o.SetActive(true); });
        ForEachObject([](owie::SceneObject& o) {
            owie::Vec3 k = o.LocalScale();
            if (k.x == 0 || k.y == 0) o.SetLocalScale({1, 1, 1});
            if (auto* group = o.GetComponent<owie::UiGroup>()) group->alpha = 1;
            if (auto* image = o.GetComponent<owie::Image>()) {
                image->color.a = 1;
                image->SetEnabled(true);
            }
        });
        owie::RenderListBuilder::Build(world, list);
        EXPECT_EQ(list.upcomingVersion, version) << scene << ": the same scene is not listed again";
        int pictures = 0;
        for (const auto& item : list.items) {
            const auto* q = std::get_if<owie::RenderQuad>(&item);
            // Particles belong to no object; their sizes change as they fly.
            if (!q || q->sprite.empty() || q->objectPath.empty()) continue;
            ++pictures;
            bool listed = false;
            for (const auto& u : upcoming) {
                listed = listed || (u.sprite == q->sprite && u.objectPath == q->objectPath &&
                                    u.pixelSize.x * kOvershoot >= q->pixelSize.x - 1 &&
                                    u.pixelSize.y * kOvershoot >= q->pixelSize.y - 1);
            }
            EXPECT_TRUE(listed) << scene << ": " << q->objectPath << " shows " << q->sprite
                                << " at " << q->pixelSize.x << " x " << q->pixelSize.y;
        }
        EXPECT_GT(pictures, 0) << scene;
    }
}

}  // namespace
}  // namespace game::test
