#pragma once

#include "platform/backend/render/RenderList.h"

namespace owie {

class World;

// Walks the canvases in draw order and lists every visible image, text label and particle.
// Images take the alpha of the UI groups above them; masks clip what is below them.
class RenderListBuilder {
public:
    static void Build(const World& world, RenderList& out);
};

}  // namespace owie
