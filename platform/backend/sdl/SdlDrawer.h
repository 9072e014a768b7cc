#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/render/RenderList.h"
#include "platform/backend/sdl/DrawOps.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlOutput.h"
#include "platform/backend/sdl/SpriteCache.h"
#include "platform/backend/sdl/TextRenderer.h"

namespace owie {

// Draws render lists with SDL's renderer into the game area, the bars around it in their own
// colour, and reads back what was shown. A frame is drawn again only where it differs from the
// one before: each list becomes the renderer's calls (DrawFrame), and the calls one frame has
// and the other lacks mark the damage. A frame with none is not drawn or presented at all;
// small damage is drawn again into a frame texture that holds the picture, which is then
// shown; large damage draws everything straight to the window. Pictures wholly under an opaque
// one drawn later are left out, and opaque pictures are copied without blending.
class SdlDrawer {
public:
    // `text` has its fonts; the art cache is made here, on the output's renderer.
    SdlDrawer(SdlOutput& output, std::unique_ptr<TextRenderer> text);
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    // The first frame's art, decoded while the renderer was made.
    void Adopt(SpriteCache::Early& early);
    // Draws what the list changes and presents it; a list that changes nothing is not drawn.
    void Draw(const RenderList& list);
    // The window lost what it showed (uncovered, restored): the next frame shows it again.
    void ShowAgain() { showAgain_ = true; }
    // The window as last drawn (bars included), as PNG.
    bool SaveScreenshot(const std::string& pngPath, std::string* error);
    SdlCacheStats CacheStats() const;

    // Damage over this share of the game area is drawn whole, straight to the window.
    static constexpr double kWholeShare = 0.5;

private:
    bool EnsureFrame();
    std::optional<SDL_Rect> ClipOf(const std::optional<Rect>& wanted) const;
    void Resolve(const RenderList& list, DrawFrame& frame);
    void ResolveQuad(const RenderQuad& quad, DrawFrame& frame);
    void ResolveText(const RenderText& text, DrawFrame& frame);
    // Draws the frame's ops inside the rectangles, or everything with the bars when `whole`;
    // returns the pixels drawn.
    int64_t Render(const DrawFrame& frame, const std::vector<SDL_Rect>& rects, bool whole,
                   SDL_Texture* target);
    void Issue(const DrawFrame& frame, const DrawOp& op);
    void SetClip(const SDL_Rect& clip);
    // The frame texture onto the window, and presented.
    void ShowFrame();

    SdlOutput& output_;
    SDL_Renderer* renderer_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<SpriteCache> sprites_;
    // Holds the picture where only the damage is drawn again, and what screenshots read.
    SDL_Texture* frame_ = nullptr;
    int frameWidth_ = 0, frameHeight_ = 0;
    // The frame texture holds the picture last shown.
    bool frameHolds_ = false;
    // Once a screenshot is wanted every frame goes through the frame texture, so it always
    // holds what was shown.
    bool readBack_ = false;
    bool showAgain_ = false;
    // Renderers whose clipping leaves every pixel inside it as a whole frame would draw it;
    // others draw every changed frame whole.
    bool exactClip_ = false;
    // The ops of the frame shown last and of the one being made; each keeps its room.
    DrawFrame last_, next_;
    std::vector<char> hidden_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<TextRenderer::Placed> pieces_;
    uint64_t frameCount_ = 0;
    std::vector<SpriteCache::Wanted> wanted_;
    uint64_t upcomingVersion_ = 0;
    SDL_Rect clip_{};
    // Pixels drawn, and what drawing every frame whole would have drawn, by bounding boxes.
    int64_t pixelsDrawn_ = 0, pixelsWhole_ = 0, areaPixels_ = 0;
    int framesDrawn_ = 0, framesUnchanged_ = 0;
};

// The art a list shows inside the game area, at the sizes it is shown at, into `wanted`
// (which points into the list).
void ArtWanted(const RenderList& list, const Letterbox& area,
               std::vector<SpriteCache::Wanted>& wanted);

}  // namespace owie
