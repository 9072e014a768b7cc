#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace game::test {

// The game's own scene files, loaded one at a time by name.
class ContentSceneTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        std::string error;
        ASSERT_TRUE(owie::SceneManager::Get().Configure(OWIE_CONTENT_DIR "/scenes", &error))
            << error;
    }

    static std::vector<std::string> SceneNames() {
        std::vector<std::string> names;
        for (const auto& s : owie::SceneManager::Get().BuildList()) names.push_back(s);
        return names;
    }

    void Load(const std::string& name) {
        std::string error;
        ASSERT_TRUE(owie::SceneManager::Get().LoadNow(name, &error)) << error;
    }

    // Every object of the loaded scene, active or not, parents before children.
    void ForEachObject(const std::function<void(owie::SceneObject&)>& visit) {
        std::function<void(owie::SceneObject&)> walk = [&](owie::SceneObject& o) {
            visit(o);
            for (int i = 0; i < o.ChildCount(); ++i) walk(*o.Child(i));
        };
        for (const auto& root : world.Roots()) walk(*root);
    }
};

}  // namespace game::test
