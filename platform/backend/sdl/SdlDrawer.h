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

// Draws render lists with SDL's renderer over the whole window, and reads back what was shown.
// A frame is drawn again only where it differs from the one before: each list becomes the
// renderer's calls (DrawFrame), and the calls one frame has and the other lacks mark the
// damage. A frame with none is not drawn or presented at all. A frame texture keeps either the
// whole picture, of which small damage is drawn again, or the still layers under a large change
// (a popup's shade fading in over the room), which are copied under the changing ones. Pictures
// wholly under an opaque one drawn later are left out, and opaque pictures are copied without
// blending.
class SdlDrawer {
public:
    // `text` has its fonts; the art cache is made here, on the output's renderer. Without
    // `leaveOutHidden` every picture is drawn, hidden or not, as a reference to check against.
    SdlDrawer(SdlOutput& output, std::unique_ptr<TextRenderer> text, bool leaveOutHidden = true);
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    // The first frame's art, decoded while the renderer was made.
    void Adopt(SpriteCache::Early& early);
    // Draws what the list changes and presents it; a list that changes nothing is not drawn.
    void Draw(const RenderList& list);
    // See SdlConfig::holdForArt.
    void HoldForArt(bool hold) { holdForArt_ = hold; }
    static constexpr int kMostFramesHeld = 15;
    // The window lost what it showed (uncovered, restored): the next frame shows it again.
    void ShowAgain() { showAgain_ = true; }
    // The window as last drawn, as PNG.
    bool SaveScreenshot(const std::string& pngPath, std::string* error);
    SdlCacheStats CacheStats() const;

    // Damage over this share of the game area is a large change.
    static constexpr double kLargeShare = 0.5;
    // Still layers are kept when they draw at least this many game areas of pixels.
    static constexpr double kLayersWorthKeeping = 1.0;

private:
    // What the frame texture holds.
    enum class Held { Nothing, Picture, Layers };

    bool EnsureFrame();
    std::optional<SDL_Rect> ClipOf(const std::optional<Rect>& wanted) const;
    void Resolve(const RenderList& list, DrawFrame& frame);
    // Draws a changed frame by way of the frame texture when that saves pixels, or when a
    // screenshot wants it there; false when it is best drawn whole straight to the window.
    bool DrawThroughFrame(const Damage& damage, bool large, bool layersStill);
    void ResolveQuad(const RenderQuad& quad, DrawFrame& frame);
    void ResolveText(const RenderText& text, DrawFrame& frame);
    // Draws ops [from, to) of the frame inside the rectangles into the target (null: the
    // window), cleared first when `clear`; returns the pixels drawn.
    int64_t Render(const DrawFrame& frame, const std::vector<SDL_Rect>& rects, size_t from,
                   size_t to, SDL_Texture* target, bool clear);
    void Issue(const DrawFrame& frame, const DrawOp& op);
    void SetClip(const SDL_Rect& clip);
    // Presents the frame texture, and over it the frame's ops from `from` on (its held layers'
    // end), or nothing more when it holds the picture.
    void Show(const DrawFrame& frame, size_t from);
    int64_t Pixels(const DrawFrame& frame, size_t from, size_t to) const;

    SdlOutput& output_;
    SDL_Renderer* renderer_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<SpriteCache> sprites_;
    SDL_Texture* frame_ = nullptr;
    int frameWidth_ = 0, frameHeight_ = 0;
    Held held_ = Held::Nothing;
    size_t heldLayers_ = 0;
    // Renderers whose clipping leaves every pixel inside it as a whole frame would draw it;
    // others draw every changed frame whole.
    bool exactClip_ = false;
    // Once a screenshot is wanted every frame is drawn into the frame texture and shown from
    // there, so that it always holds what was shown.
    bool readBack_ = false;
    bool showAgain_ = false;
    bool leaveOutHidden_;
    bool holdForArt_ = false;
    int heldFor_ = 0;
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
    int framesDrawn_ = 0, framesUnchanged_ = 0, framesHeld_ = 0;
};

// The art a list shows on screen, at the sizes it is shown at, into `wanted`
// (which points into the list).
void ArtWanted(const RenderList& list, const ScreenMap& area,
               std::vector<SpriteCache::Wanted>& wanted);

}  // namespace owie
