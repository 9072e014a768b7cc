#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/render/RenderList.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlOutput.h"
#include "platform/backend/sdl/SpriteCache.h"
#include "platform/backend/sdl/TextRenderer.h"

namespace owie {

// Draws render lists with SDL's renderer over the whole window, and reads back what was shown.
class SdlDrawer {
public:
    // `text` has its fonts; the art cache is made here, on the output's renderer.
    SdlDrawer(SdlOutput& output, std::unique_ptr<TextRenderer> text);
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    // The first frame's art, decoded while the renderer was made.
    void Adopt(SpriteCache::Early& early);
    // Clears, draws the list and presents.
    void Draw(const RenderList& list);
    // The window as last drawn (bars included), as PNG.
    bool SaveScreenshot(const std::string& pngPath, std::string* error);
    SdlCacheStats CacheStats() const;

private:
    bool EnsureFrame();
    bool SetClip(const std::optional<Rect>& wanted);
    void Render(const RenderList& list, bool toFrame);
    void DrawQuad(const RenderQuad& quad);
    void DrawText(const RenderText& text);

    SdlOutput& output_;
    SDL_Renderer* renderer_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<SpriteCache> sprites_;
    // Once a screenshot is wanted, frames are drawn here and then copied to the window, so a
    // screenshot reads back exactly what was shown whatever the renderer does with its buffers
    // on present. Before that they go straight to the window: a full-screen copy a frame less.
    SDL_Texture* frame_ = nullptr;
    int frameWidth_ = 0, frameHeight_ = 0;
    bool readBack_ = false;
    // The list drawn last, kept while frames go straight to the window (its vectors and
    // strings keep their room from frame to frame, so keeping it costs no allocation).
    RenderList last_;
    bool drawn_ = false;
    uint64_t frameCount_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<SpriteCache::Wanted> wanted_;
    uint64_t upcomingVersion_ = 0;
    SDL_Rect clip_{};
};

// The art a list shows on screen, at the sizes it is shown at, into `wanted`
// (which points into the list).
void ArtWanted(const RenderList& list, const ScreenMap& area,
               std::vector<SpriteCache::Wanted>& wanted);

}  // namespace owie
