#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/DrawOps.h"
#include "platform/core/Math.h"

namespace owie {

// Textures for the game's SVG art. Art the scene can show (hidden popups and panels too) is made
// ahead on threads of its own, at the size it rests at (to a sixteenth of an octave, at most 4.4%
// more pixels across), and kept while the scene lasts as packed pixels, about a twentieth of their
// size: a frame that shows it unpacks it into a texture, which goes again once unused for a
// while. A popup's overshoot past its size at rest stretches that texture for the moment it
// lasts. Art a frame wants at a size no plan foresaw is rasterised in the frame at fixed scales of
// its own size, a quarter of an octave apart (at most 19% more pixels across than shown), and the
// renderer scales the nearest larger texture to the size shown, so an animated size costs no new
// rasterising after its first pass; the largest of those stays while the scene lasts. Art of a
// scene that is gone goes once unused. Art that is missing or does not decode shows as a magenta
// checker, with one warning per sprite.
class SpriteCache {
public:
    explicit SpriteCache(SDL_Renderer* renderer);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // A texture to draw, and how much of it hides what lies under it.
    struct Shown {
        SDL_Texture* texture = nullptr;
        Opacity opacity = Opacity::None;
    };
    Shown Get(const std::string& name, Vec2 pixelSize, const std::string& objectPath);
    struct Wanted {
        const std::string* name;
        Vec2 pixelSize;
        const std::string* objectPath;
    };
    // Rasterises, several at a time on threads of their own, what a frame is about to Get and
    // is not there yet: a scene's first frame or a popup opening need many at once. Called
    // once a frame, before the Gets; `frame` counts drawn frames.
    void Prepare(const std::vector<Wanted>& wanted, uint64_t frame);
    // The same without making anything in the frame: true when all of it is there; what is
    // not is made first on the threads of the plan, for a later frame.
    bool PrepareAhead(const std::vector<Wanted>& wanted, uint64_t frame);
    // A window's first picture, rasterised before its renderer exists: Begin reads the art
    // and decodes it on threads of its own while the caller makes the renderer, and Adopt
    // takes the pictures into the cache made with it.
    class Early;
    static std::unique_ptr<Early> Begin(const std::vector<Wanted>& wanted);
    void Adopt(Early& early);
    // The art the scene can show, at its size at rest: made ready in the background, and kept
    // while the scene lasts. Replaces the last plan; art of the last plan that this one lacks
    // goes once unused.
    void Plan(const std::vector<Wanted>& upcoming);
    // For plain colour: a white pixel the vertex colours tint.
    SDL_Texture* White() const { return white_; }

    // Lets go of the smaller textures of art that have not been shown for a while; the largest
    // of each stays.
    void Sweep(uint64_t frame);
    static constexpr uint64_t kKeepFrames = 120;

    // SVG decodes: made in frames, ahead of them or while the window opened.
    int Rasterised() const { return rasterised_; }
    // Time spent turning SVG into textures, in seconds.
    double RasterSeconds() const { return rasterSeconds_; }
    int Live() const;
    // Pixels held in textures, at 4 bytes each.
    int64_t TextureBytes() const { return textureBytes_; }
    int Packs() const;
    int64_t PackedBytes() const { return packedBytes_; }

    // The scale step for showing art of side `natural` at `pixels`: the scale is
    // 2^(step / kStepsPerOctave), the smallest such that is at least as large.
    static int ScaleStep(float pixels, float natural);
    static constexpr int kStepsPerOctave = 16;
    // Art made in frames: every fourth step, so a growing size rasterises at few of them.
    static constexpr int kFrameSteps = 4;
    // A texture this many steps above the wanted one still looks sharp when shrunk (2 times).
    static constexpr int kLargerSteps = kStepsPerOctave;
    // Art made at its size at rest also serves this many steps larger: a popup's overshoot, up to
    // a tenth past full size.
    static constexpr int kOvershootSteps = 3;
    static constexpr int kMaxSide = 4096;
    static constexpr size_t kDecoders = 4;
    // Art this small or smaller is looked at for being one colour all over.
    static constexpr float kFlatSide = 64;
    // Threads making planned art: beside the frames, so fewer than take part in a frame's own.
    static constexpr size_t kPlanners = 2;
    // Packing is quick and art is mostly flat colour, which packs small at the fastest level.
    static constexpr int kPackLevel = 1;
    // The process's heap set for art: called before any art is decoded.
    static void TuneHeap();
    // Blocks this large or larger are mapped on their own (bytes).
    static constexpr int kOwnMapping = 64 * 1024;

private:
    struct Scaled {
        int step;
        SDL_Texture* texture;
        uint64_t lastUsed;
        bool atRest;  // made at a size the scene's plan or first frame asked for
        Opacity opacity;
    };
    // Pixels of one step, rows of `width` without gaps, compressed.
    struct Packed {
        int step = 0, width = 0, height = 0;
        Uint32 format = 0;
        Opacity opacity = Opacity::None;
        std::vector<char> bytes;
    };
    struct Art {
        bool loaded = false, failed = false;
        // Shared with the threads that decode it.
        std::shared_ptr<const std::string> bytes;
        Vec2 natural{100, 100};
        std::vector<Scaled> scales;  // by step, smallest first
        std::vector<Packed> packs;   // by step, smallest first
        bool planned = false;
        // One colour all over: its one texture at natural size serves every size.
        bool flat = false;
        // The plan in force when it was last shown.
        uint64_t seenInPlan = 0;
    };
    // A rasterising to do, in the background or in a frame.
    struct Job {
        std::string name, objectPath;
        Art* art;
        int step;
        std::shared_ptr<const std::string> bytes;
        SDL_Surface* surface = nullptr;
        std::string why;
        // Planned art is packed where it is decoded, to be kept while the scene lasts.
        bool pack = false;
        Packed packed;
    };
    // Reads and sizes the art; false, with one warning, when it is missing or no SVG.
    static bool Read(const std::string& name, Art& art, const std::string& objectPath);
    // Read, and one-colour art made once at its natural size.
    bool Load(const std::string& name, Art& art, const std::string& objectPath);
    // Null when the art is missing or broken (it has warned).
    Art* Usable(const std::string& name, const std::string& objectPath);
    int StepFor(const Art& art, Vec2 pixelSize) const { return StepFor(art, pixelSize, maxSide_); }
    static int StepFor(const Art& art, Vec2 pixelSize, int maxSide);
    // The step a frame makes for `step`: the next of every kFrameSteps.
    int FrameStep(const Art& art, int step) const;
    // A texture within the larger steps that serve `step`, or with `anyLarger`, the largest
    // when it is larger still.
    Shown Find(Art& art, int step, bool anyLarger);
    // A texture for the step from what is there: a texture, or else a pack unpacked.
    Shown Ready(const std::string& name, Art& art, int step);
    // Whether art made at step `made` serves `step`; art made at rest also serves an overshoot.
    static bool Serves(int made, int step, bool atRest) {
        return made >= step - (atRest ? kOvershootSteps : 0) && made <= step + kLargerSteps;
    }
    static bool Covers(const Job& job, const Art* art, int step, bool overshoot) {
        return job.art == art && Serves(job.step, step, overshoot && job.pack);
    }
    void Work();
    // Keeps what the planners have made.
    void Collect();
    // The background job for the art at the step, now on this thread's hands: taken from the
    // queue, waited for, or already made. Nullopt when there is none. Needs the lock held.
    std::optional<Job> TakePlanned(const Art* art, int step, std::unique_lock<std::mutex>& lock);
    // Touches nothing shared, so it runs on any thread.
    static SDL_Surface* Decode(const std::string& bytes, Vec2 natural, int step, int maxSide,
                               std::string* why);
    void Decode(std::vector<Job>& jobs);
    // Any thread: the surface's pixels into `out`; false when it cannot be packed.
    static bool Pack(const SDL_Surface* surface, int step, Packed& out);
    // Keeps the pack unless one of its step is there; false when there was one.
    bool Keep(Art& art, Packed&& pack);
    Shown Unpack(const std::string& name, Art& art, const Packed& pack);
    Shown AddTexture(Art& art, int step, SDL_Texture* texture, bool atRest, Opacity opacity);
    // On the renderer's thread: the surface becomes the texture for the step, or the art is
    // marked broken.
    Shown Adopt(const std::string& name, Art& art, int step, SDL_Surface* surface, std::string why,
                const std::string& objectPath, bool atRest);

    SDL_Renderer* renderer_;
    SDL_Texture* white_ = nullptr;
    SDL_Texture* checker_ = nullptr;
    std::unordered_map<std::string, Art> art_;
    int rasterised_ = 0;
    int64_t textureBytes_ = 0, packedBytes_ = 0;
    uint64_t frame_ = 0;
    double rasterSeconds_ = 0;
    int maxSide_ = kMaxSide;
    uint64_t plans_ = 0;

    // The planners' queue, what they work on and what they have made, under `mutex_`.
    mutable std::mutex mutex_;
    std::condition_variable wake_, made_;
    std::deque<Job> queue_;
    std::vector<Job> working_, done_;
    bool stop_ = false;
    std::vector<std::thread> planners_;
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
        Packed packed;
    };
    std::unordered_map<std::string, Art> art;
    std::vector<Job> jobs;
    std::vector<std::future<Uint64>> decoders;  // each gives the time it finished
    Uint64 began = 0;
};

}  // namespace owie
