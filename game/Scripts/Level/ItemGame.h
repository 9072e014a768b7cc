#pragma once
#include "platform/core/Component.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// On a mini-game's controller object: tells the level that the game was won.
class ItemGame : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    bool partOfPhase = false;

    void GameFinished();
};

}  // namespace game
