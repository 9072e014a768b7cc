#pragma once

#include "platform/backend/render/RenderList.h"

namespace owie {

class World;

// Walks the canvases in draw order and lists every visible image, text label and particle.
// Images take the alpha of the UI groups above them; masks clip what is below them. When the
// scene's roots change it also lists every piece of art the canvases can show (`upcoming`).
class RenderListBuilder {
public:
    static void Build(const World& world, RenderList& out);
};

}  // namespace owie
