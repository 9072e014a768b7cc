#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/ui/RichText.h"

namespace owie {

// What a frame shows, in draw order, in screen pixels (origin bottom left, y up), built from
// the scene by RenderListBuilder. Backends draw it; nothing here knows how.
struct RenderVertex {
    Vec2 position;
    Vec2 uv;  // 0..1 over the sprite, v = 0 at the top
};

// Triangles (three vertices each) textured with a sprite, or plain colour when `sprite` is "".
struct RenderQuad {
    std::string sprite;
    // The sprite's whole size on screen, so art can be rasterised once at the size it is shown.
    Vec2 pixelSize;
    std::vector<RenderVertex> vertices;
    Color color;
    std::optional<Rect> clip;
    std::string objectPath;  // for messages about missing art
};

struct RenderText {
    std::vector<TextRun> runs;  // run sizes are in pixels, like fontSize
    Rect box;                   // axis-aligned, screen pixels
    float fontSize;             // pixels
    Color color;
    std::string alignment;
    std::optional<Rect> clip;
};

// Art the scene can show, drawn now or hidden (popups, panels, templates), at the size it
// takes when shown at rest, so a backend can make it ready before its first frame on screen.
struct UpcomingArt {
    std::string sprite;
    Vec2 pixelSize;
    std::string objectPath;
};

struct RenderList {
    Color background{0, 0, 0, 1};
    std::vector<std::variant<RenderQuad, RenderText>> items;
    // Made anew when the scene's roots change (a scene was loaded); `upcomingVersion` counts
    // the times, so a backend looks at the list only when it is new.
    std::vector<UpcomingArt> upcoming;
    uint64_t upcomingVersion = 0;
    // The roots `upcoming` was made for: their count and the first and last ids.
    size_t upcomingRoots = 0;
    ObjectId upcomingFirst, upcomingLast;
};

}  // namespace owie
