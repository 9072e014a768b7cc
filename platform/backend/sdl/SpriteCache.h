#pragma once

#include <SDL.h>

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace owie {

// Textures for the game's SVG art. Each piece of art is rasterised at a few fixed scales of its
// own size, half an octave apart, and the renderer scales the nearest larger one to the size it
// is shown at, so an animated size costs no new rasterising after its first pass. The largest
// texture of each art is kept while the window is open, so art that was shown comes back
// without being drawn again; smaller ones go when unused. Art that is missing or does not
// decode shows as a magenta checker, with one warning per sprite.
class SpriteCache {
public:
    explicit SpriteCache(SDL_Renderer* renderer);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    SDL_Texture* Get(const std::string& name, Vec2 pixelSize, const std::string& objectPath);
    struct Wanted {
        const std::string* name;
        Vec2 pixelSize;
        const std::string* objectPath;
    };
    // Rasterises, several at a time on threads of their own, what a frame is about to Get and
    // is not there yet: a scene's first frame or a popup opening need many at once. Called
    // once a frame, before the Gets; `frame` counts drawn frames.
    void Prepare(const std::vector<Wanted>& wanted, uint64_t frame);
    // A window's first picture, rasterised before its renderer exists: Begin reads the art
    // and decodes it on threads of its own while the caller makes the renderer, and Adopt
    // takes the pictures into the cache made with it.
    class Early;
    static std::unique_ptr<Early> Begin(const std::vector<Wanted>& wanted);
    void Adopt(Early& early);
    // For plain colour: a white pixel the vertex colours tint.
    SDL_Texture* White() const { return white_; }

    // Lets go of the smaller textures of art that have not been shown for a while; the largest
    // of each stays.
    void Sweep(uint64_t frame);
    static constexpr uint64_t kKeepFrames = 120;

    int Rasterised() const { return rasterised_; }
    // Time spent turning SVG into textures, in seconds.
    double RasterSeconds() const { return rasterSeconds_; }
    int Live() const;
    // Pixels held in textures, at 4 bytes each.
    int64_t TextureBytes() const { return textureBytes_; }

    // The scale step for showing art of side `natural` at `pixels`: the scale is 2^(step / 2),
    // the smallest such that is at least as large.
    static int ScaleStep(float pixels, float natural);
    // A texture this many steps above the wanted one still looks sharp when shrunk (2 times).
    static constexpr int kLargerSteps = 2;
    static constexpr int kMaxSide = 4096;
    static constexpr size_t kDecoders = 4;

private:
    struct Scaled {
        int step;
        SDL_Texture* texture;
        uint64_t lastUsed;
    };
    struct Art {
        bool loaded = false, failed = false;
        std::string bytes;
        Vec2 natural{100, 100};
        std::vector<Scaled> scales;  // by step, smallest first
    };
    static bool Load(const std::string& name, Art& art, const std::string& objectPath);
    // Null when the art is missing or broken (it has warned).
    Art* Usable(const std::string& name, const std::string& objectPath);
    int StepFor(const Art& art, Vec2 pixelSize) const { return StepFor(art, pixelSize, maxSide_); }
    static int StepFor(const Art& art, Vec2 pixelSize, int maxSide);
    SDL_Texture* Find(Art& art, int step);
    // Touches nothing shared, so it runs on any thread.
    static SDL_Surface* Decode(const std::string& bytes, Vec2 natural, int step, int maxSide,
                               std::string* why);
    // On the renderer's thread: the surface becomes the texture for the step, or the art is
    // marked broken.
    SDL_Texture* Adopt(const std::string& name, Art& art, int step, SDL_Surface* surface,
                       std::string why, const std::string& objectPath);

    SDL_Renderer* renderer_;
    SDL_Texture* white_ = nullptr;
    SDL_Texture* checker_ = nullptr;
    std::unordered_map<std::string, Art> art_;
    int rasterised_ = 0;
    int64_t textureBytes_ = 0;
    uint64_t frame_ = 0;
    double rasterSeconds_ = 0;
    int maxSide_ = kMaxSide;
};

class SpriteCache::Early {
public:
    ~Early();

private:
    friend class SpriteCache;
    struct Job {
        std::string name, objectPath;
        int step;
        SDL_Surface* surface = nullptr;
        std::string why;
    };
    std::unordered_map<std::string, Art> art;
    std::vector<Job> jobs;
    std::vector<std::future<Uint64>> decoders;  // each gives the time it finished
    Uint64 began = 0;
};

}  // namespace owie
