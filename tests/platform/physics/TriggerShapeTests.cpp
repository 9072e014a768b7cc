/*
 * Checks that a box or circle shape answers ContainsPoint in world space, following the position,
 * rotation and scale of its object and of that object's parent. The table gives each case a
 * transform for parent and child, a shape, one point that must lie inside and one that must not.
 * No physics is attached and no step is run: the shape is asked directly.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/CircleShape.h"

namespace owie {
namespace {

struct Transform {
    Vec3 position;
    float rotation = 0;
    Vec3 scale{1, 1, 1};
};

void Apply(SceneObject& o, const Transform& t) {
    o.SetLocalPosition(t.position);
    o.SetLocalRotation(t.rotation);
    o.SetLocalScale(t.scale);
}

// Two cases worked out: under the parent turned by 90 degrees and scaled by 2, the child's (1, 0)
// lands at (0, 2) and its unit box becomes 2 wide, spanning y from 1 to 3, so 2.9 is inside and
// 3.1 outside. The circle under scale (1, 3) has radius 0.5 * 3 = 1.5, which puts 1.4 inside and
// 1.6 outside along x.
TEST(ShapePlacementTest, ShapesFollowTheirObjectsTransform) {
    struct Case {
        const char* name;
        Transform parent, child;
        bool circle;
        Vec2 offset;
        Vec2 size;  // box size, or the circle's radius in x
        Vec2 inside, outside;
    };
    const Case cases[] = {
        {"offset box on a moved object",
         {},
         {{2, 0, 0}},
         false,
         {1, 0},
         {1, 1},
         {3.4f, 0},
         {2.4f, 0}},
        {"turned object turns the box", {}, {{}, 90}, false, {}, {2, 0.5f}, {0, 0.9f}, {0.9f, 0}},
        {"turned object carries the offset round",
         {},
         {{}, 90},
         false,
         {1, 0},
         {1, 1},
         {0, 1},
         {1, 0}},
        {"stretched object stretches the box",
         {},
         {{}, 0, {2, 1, 1}},
         false,
         {},
         {1, 1},
         {0.9f, 0},
         {0, 0.6f}},
        {"turned, scaled parent",
         {{}, 90, {2, 2, 1}},
         {{1, 0, 0}},
         false,
         {},
         {1, 1},
         {0.9f, 2.9f},
         {0, 3.1f}},
        // A UI object under the canvas: sizes are layout units, 128 to the world unit.
        {"layout units under the canvas",
         {{}, 0, {1.0f / 128, 1.0f / 128, 1}},
         {},
         false,
         {},
         {128, 64},
         {0.45f, 0.2f},
         {0.45f, 0.3f}},
        {"mirrored object mirrors the offset",
         {},
         {{}, 0, {-1, 1, 1}},
         false,
         {1, 0},
         {1, 1},
         {-1, 0},
         {1, 0}},
        {"circle on a moved, scaled object",
         {},
         {{1, 1, 0}, 0, {2, 2, 1}},
         true,
         {0.5f, 0},
         {0.5f, 0},
         {2.9f, 1},
         {0.9f, 1}},
        // Stays round: the larger axis sets the radius, also along the smaller one.
        {"circle under a non-uniform scale",
         {},
         {{}, 0, {1, 3, 1}},
         true,
         {},
         {0.5f, 0},
         {1.4f, 0},
         {1.6f, 0}},
    };
    for (const Case& c : cases) {
        World world;
        SceneObject* parent = world.CreateObject("Parent");
        SceneObject* child = world.CreateObject("Child", parent);
        Apply(*parent, c.parent);
        Apply(*child, c.child);
        TriggerShape* shape = nullptr;
        if (c.circle) {
            auto* circle = child->AddComponent<CircleShape>();
            circle->radius = c.size.x;
            shape = circle;
        } else {
            auto* box = child->AddComponent<BoxShape>();
            box->size = c.size;
            shape = box;
        }
        // Set after the shape is attached, so ContainsPoint has to use the current offset and
        // size.
        shape->offset = c.offset;
        EXPECT_TRUE(shape->ContainsPoint(c.inside)) << c.name;
        EXPECT_FALSE(shape->ContainsPoint(c.outside)) << c.name;
    }
}

}  // namespace
}  // namespace owie
