#pragma once

#include <string>

#include "platform/core/SceneObject.h"

namespace owie {

// A screen that the platform itself puts over whatever scene is loaded (an ad card, the
// parents' gate): a copy of a template from the template folder, made to survive scene loads.
// Returns null, with one error line, when the template is missing or broken.
SceneObject* OpenOverlay(const std::string& templateFile, const std::string& templateName);
// Takes the overlay away at the frame's safe point.
void CloseOverlay(SceneObject* overlay);

}  // namespace owie
