#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace owie {
namespace {

class Shape : public Component {};
class Box : public Shape {};
class Round final : public Shape {};
// A second base puts the Shape part of Badge at an offset from its Component part.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
class Badge final : public Tagged, public Shape {};
class Other final : public Component {};

template <int N>
class ManyShape final : public Shape {};
template <int N>
class ManyOther final : public Component {};
template <int... N>
void AddMany(SceneObject& o, std::integer_sequence<int, N...>) {
    ((N % 2 == 0 ? static_cast<Component*>(o.AddComponent<ManyShape<N>>())
                 : o.AddComponent<ManyOther<N>>()),
     ...);
}

// Lookups remember what each concrete type is; the answers must stay those of a plain cast
// however often and in whatever order the types are asked about.
TEST(ComponentLookupTest, BaseLookupsMatchACastForEveryType) {
    World world;
    SceneObject* o = world.CreateObject("O");
    auto* other = o->AddComponent<Other>();
    auto* box = o->AddComponent<Box>();
    auto* round = o->AddComponent<Round>();
    auto* badge = o->AddComponent<Badge>();
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(o->GetComponent<Shape>(), static_cast<Shape*>(box));
        EXPECT_EQ(o->GetComponents<Shape>(),
                  (std::vector<Shape*>{box, round, static_cast<Shape*>(badge)}));
        EXPECT_EQ(ComponentAs<Shape>(badge), static_cast<Shape*>(badge));
        EXPECT_EQ(ComponentAs<Shape>(other), nullptr);
        EXPECT_EQ(ComponentAs<Box>(round), nullptr);
        EXPECT_EQ(o->GetComponent<Round>(), round);
        EXPECT_EQ(o->GetComponent<Badge>()->tag, 7);
        EXPECT_EQ(ComponentAs<Shape>(nullptr), nullptr);
    }
    // Forty concrete types through one table: it grows past its first size and keeps every
    // answer, shapes and non-shapes alike.
    World many;
    SceneObject* m = many.CreateObject("M");
    AddMany(*m, std::make_integer_sequence<int, 40>{});
    for (int pass = 0; pass < 2; ++pass) {
        auto shapes = m->GetComponents<Shape>();
        ASSERT_EQ(shapes.size(), 20u);
        for (size_t i = 0; i < shapes.size(); ++i) {
            EXPECT_EQ(shapes[i], ComponentAs<Shape>(m->Components()[2 * i].get()));
            EXPECT_EQ(ComponentAs<Shape>(m->Components()[2 * i + 1].get()), nullptr);
        }
    }
}

}  // namespace
}  // namespace owie
