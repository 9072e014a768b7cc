#pragma once
#include "platform/core/Component.h"

namespace game {

// On a mini-game's controller object: tells the level that the game was won.
class ItemGame : public owie::Component {
public:
    bool partOfPhase = false;

    void GameFinished();
};

}  // namespace game
