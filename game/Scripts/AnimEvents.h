#pragma once

#include <string>

#include "platform/core/Component.h"

namespace game {

// Calls for animation events and buttons in the scenes.
class AnimEvents : public owie::Component {
public:
    void LoadScene();
    void PlayButtonClickSound(bool playButtonSound);
    void OpenUrl(std::string url);
};

}  // namespace game
