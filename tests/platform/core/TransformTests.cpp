/*
 * Checks how local position, rotation and scale combine through parents into world values, and how
 * children are ordered and looked up. Setting a world position works the same chain backwards to
 * find the local one.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace owie {
namespace {

// Compares with a tolerance, since rotation and scaling leave small float errors.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(TransformTest, WorldPositionComposesScaleRotationAndOffset) {
    World world;
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->SetLocalScale({1.0f / 128, 1.0f / 128, 1});
    SceneObject* holder = world.CreateObject("Holder", canvas);
    holder->SetLocalPosition({128, 0, 0});
    holder->SetLocalRotation(90);
    SceneObject* item = world.CreateObject("Item", holder);
    item->SetLocalPosition({256, 0, 10});
    ExpectNear(holder->Position(), {1, 0, 0});
    // The local (256, 0) turned by 90 degrees is (0, 256), scaled by 1/128 it is (0, 2), and the
    // holder's (1, 0) is added. The z scale is 1, so 10 passes through.
    ExpectNear(item->Position(), {1, 2, 10});
    EXPECT_FLOAT_EQ(item->Rotation(), 90);
    item->SetPosition({0, 0, 10});
    // From the holder, the target is at (-1, 0); times 128 and turned back by 90 degrees that is
    // (0, 128).
    ExpectNear(item->LocalPosition(), {0, 128, 10});
    ExpectNear(item->Position(), {0, 0, 10});
}

TEST(TransformTest, ReparentKeepsWorldPositionWhenAsked) {
    World world;
    SceneObject* a = world.CreateObject("A");
    a->SetLocalPosition({5, 5, 0});
    SceneObject* b = world.CreateObject("B");
    b->SetLocalPosition({1, 2, 0});
    b->SetParent(a, true);
    ExpectNear(b->Position(), {1, 2, 0});
    // (1, 2) - (5, 5) = (-4, -3).
    ExpectNear(b->LocalPosition(), {-4, -3, 0});
    b->SetParent(nullptr, false);
    // Without keeping the world position, the local numbers stay and now count from the root.
    ExpectNear(b->Position(), {-4, -3, 0});
    EXPECT_EQ(a->ChildCount(), 0);
}

TEST(TransformTest, ChildrenByIndexNameAndSiblingOrder) {
    World world;
    SceneObject* tray = world.CreateObject("Tray");
    for (const char* n : {"Item0", "Gap", "Item1"}) world.CreateObject(n, tray);
    EXPECT_EQ(tray->Child(2)->Name(), "Item1");
    EXPECT_EQ(tray->Child(3), nullptr);
    EXPECT_EQ(tray->Child(-1), nullptr);
    tray->FindChild("Item1")->SetSiblingIndex(0);
    EXPECT_EQ(tray->Child(0)->Name(), "Item1");
    EXPECT_EQ(tray->Child(0)->SiblingIndex(), 0);
    // Moving "Item1" to the front shifts the other two back by one, so "Gap" ends at index 2.
    EXPECT_EQ(tray->Child(2)->Path(), "Tray/Gap");
}

}  // namespace
}  // namespace owie
