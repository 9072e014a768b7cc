#include "platform/backend/sdl/SpriteCache.h"

#include <SDL_image.h>
#include <zstd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/core/Log.h"
#include "platform/ui/Sprite.h"

namespace owie {
namespace {

// Static access: SDL keeps no copy of the pixels, only the renderer's texture holds them.
SDL_Texture* TextureFromPixels(SDL_Renderer* renderer, Uint32 format, int width, int height,
                               const void* pixels, SDL_ScaleMode scale) {
    SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return nullptr;
    if (SDL_UpdateTexture(t, nullptr, pixels, width * 4) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, scale);
    return t;
}

std::string ArtPath(const std::string& name) {
    const std::string& dir = Sprite::Directory();
    return dir.empty() ? name + ".svg" : dir + "/" + name + ".svg";
}

// A length attribute of the <svg> tag in pixels, or 0 when absent or relative.
float Length(const std::string& tag, const std::string& attribute) {
    size_t at = tag.find(" " + attribute + "=");
    if (at == std::string::npos) return 0;
    at += attribute.size() + 2;
    if (at >= tag.size()) return 0;
    char* end = nullptr;
    float v = std::strtof(tag.c_str() + at + 1, &end);
    if (!end || *end == '%' || !(v > 0) || !std::isfinite(v)) return 0;
    return v;
}

// The size the art was drawn at: the <svg> tag's width and height, else its view box.
std::optional<Vec2> NaturalSize(const std::string& svg) {
    size_t open = svg.find("<svg");
    size_t close = svg.find('>', open);
    if (open == std::string::npos || close == std::string::npos) return std::nullopt;
    std::string tag = svg.substr(open, close - open);
    std::replace_if(
        tag.begin(), tag.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); },
        ' ');
    float w = Length(tag, "width"), h = Length(tag, "height");
    if (w > 0 && h > 0) return Vec2{w, h};
    size_t box = tag.find(" viewBox=");
    if (box != std::string::npos && box + 10 < tag.size()) {
        std::istringstream numbers(tag.substr(box + 10));
        float x = 0, y = 0;
        char comma = 0;
        if (numbers >> x >> std::ws && numbers.peek() == ',') numbers >> comma;
        if (numbers >> y >> std::ws && numbers.peek() == ',') numbers >> comma;
        if (numbers >> w >> std::ws && numbers.peek() == ',') numbers >> comma;
        if (numbers >> h && w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))
            return Vec2{w, h};
    }
    return std::nullopt;
}

bool OneColour(SDL_Surface* s) {
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    const auto* first = static_cast<const uint32_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            static_cast<ptrdiff_t>(y) * s->pitch);
        if (!std::all_of(row, row + s->w, [&](uint32_t p) { return p == *first; })) return false;
    }
    return true;
}

int64_t Bytes(SDL_Texture* t) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return int64_t{4} * w * h;
}

// The steps art of this natural size is made at: at least 4 pixels across, at most what the
// renderer takes.
std::pair<int, int> Steps(Vec2 natural, int maxSide) {
    constexpr int kPerOctave = SpriteCache::kStepsPerOctave;
    float longest = std::max(natural.x, natural.y);
    int smallest = static_cast<int>(std::ceil(kPerOctave * std::log2(4 / longest)));
    int largest =
        static_cast<int>(std::floor(kPerOctave * std::log2(static_cast<float>(maxSide) / longest)));
    return {smallest, std::max(smallest, largest)};
}

double SecondsSince(Uint64 began) {
    return static_cast<double>(SDL_GetPerformanceCounter() - began) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {
    uint32_t white = 0xffffffffu;
    white_ =
        TextureFromPixels(renderer, SDL_PIXELFORMAT_ARGB8888, 1, 1, &white, SDL_ScaleModeNearest);
    // 4 x 4 cells, loud enough that nobody mistakes it for real art.
    uint32_t checker[8 * 8];
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            checker[y * 8 + x] = ((x / 2 + y / 2) % 2 == 0) ? 0xffff00ffu : 0xffffffffu;
        }
    }
    checker_ =
        TextureFromPixels(renderer, SDL_PIXELFORMAT_ARGB8888, 8, 8, checker, SDL_ScaleModeNearest);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0) {
        maxSide_ = std::min({kMaxSide, info.max_texture_width, info.max_texture_height});
    }
    for (size_t i = 0; i < kPlanners; ++i) planners_.emplace_back([this] { Work(); });
}

SpriteCache::~SpriteCache() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : planners_) t.join();
    for (Job& j : done_) SDL_FreeSurface(j.surface);
    for (auto& [name, art] : art_) {
        for (auto& s : art.scales) SDL_DestroyTexture(s.texture);
    }
    if (white_) SDL_DestroyTexture(white_);
    if (checker_) SDL_DestroyTexture(checker_);
}

// NOLINTBEGIN(concurrency-mt-unsafe): once, as the window opens, before the art threads start;
// glibc takes the heap's lock for it.
void SpriteCache::TuneHeap() {
#ifdef __GLIBC__
    // Pixels of art come and go in large blocks, surfaces on other threads and textures in
    // the renderer. Mapped on their own, freed ones give their memory back at once, where the
    // heap's moving threshold would soon keep them in holes that only grow the process.
    mallopt(M_MMAP_THRESHOLD, kOwnMapping);
    // Each thread that decodes art would get a heap of its own, keeping what the parser freed
    // for the next decode; one heap for all reuses it.
    mallopt(M_ARENA_MAX, 1);
#endif
}
// NOLINTEND(concurrency-mt-unsafe)

int SpriteCache::ScaleStep(float pixels, float natural) {
    if (!(pixels > 0) || !(natural > 0)) return std::numeric_limits<int>::min() / 2;
    // A hair of slack so that exactly 2x is a whole octave, not a step more.
    return static_cast<int>(std::ceil(kStepsPerOctave * std::log2(pixels / natural) - 1e-4));
}

int SpriteCache::Live() const {
    int n = 0;
    for (const auto& [name, art] : art_) n += static_cast<int>(art.scales.size());
    return n;
}

int SpriteCache::Packs() const {
    int n = 0;
    for (const auto& [name, art] : art_) n += static_cast<int>(art.packs.size());
    return n;
}

int SpriteCache::StepFor(const Art& art, Vec2 pixelSize, int maxSide) {
    // One colour all over looks the same stretched to any size.
    if (art.flat) return 0;
    auto [smallest, largest] = Steps(art.natural, maxSide);
    int step =
        std::max(ScaleStep(pixelSize.x, art.natural.x), ScaleStep(pixelSize.y, art.natural.y));
    return std::clamp(step, smallest, largest);
}

int SpriteCache::FrameStep(const Art& art, int step) const {
    if (art.flat) return step;
    int up = static_cast<int>(std::ceil(static_cast<float>(step) / kFrameSteps)) * kFrameSteps;
    return std::max(step, std::min(up, Steps(art.natural, maxSide_).second));
}

SDL_Texture* SpriteCache::Find(Art& art, int step, bool anyLarger) {
    Scaled* best = nullptr;
    for (auto& s : art.scales) {
        if (Serves(s.step, step, s.atRest)) {
            best = &s;
            break;
        }
    }
    if (!best && anyLarger && !art.scales.empty() && art.scales.back().step > step)
        best = &art.scales.back();
    if (!best) return nullptr;
    best->lastUsed = frame_;
    art.seenInPlan = plans_;
    return best->texture;
}

SDL_Texture* SpriteCache::Ready(const std::string& name, Art& art, int step) {
    if (SDL_Texture* t = Find(art, step, false)) return t;
    auto& packs = art.packs;
    auto serving = std::find_if(packs.begin(), packs.end(),
                                [&](const Packed& p) { return Serves(p.step, step, true); });
    if (serving != packs.end()) return Unpack(name, art, *serving);
    // Far smaller than anything made: a popup closing, or opening again. The largest shrinks
    // well enough for the moment such a size lasts, and nothing is rasterised again.
    if (SDL_Texture* t = Find(art, step, true)) return t;
    if (!packs.empty() && packs.back().step > step) return Unpack(name, art, packs.back());
    return nullptr;
}

void SpriteCache::Sweep(uint64_t frame) {
    for (auto& entry : art_) {
        Art& art = entry.second;
        auto& scales = art.scales;
        if (scales.empty() && art.packs.empty()) continue;
        auto unused = [&](const Scaled& s) { return frame - s.lastUsed > kKeepFrames; };
        auto packed = [&](int step) {
            return std::any_of(art.packs.begin(), art.packs.end(),
                               [&](const Packed& p) { return p.step == step; });
        };
        // Art of a scene that is gone (the plan is the scene's) goes once unused.
        bool gone = !art.planned && art.seenInPlan != plans_ &&
                    std::all_of(scales.begin(), scales.end(), unused);
        // An unused texture whose pixels are packed goes: it comes back without rasterising.
        // Of art made in frames, the largest texture stays while its scene lasts.
        std::erase_if(scales, [&](const Scaled& s) {
            if (!gone && (!unused(s) || (&s == &scales.back() && !packed(s.step)))) return false;
            textureBytes_ -= Bytes(s.texture);
            SDL_DestroyTexture(s.texture);
            return true;
        });
        if (gone) {
            for (const Packed& p : art.packs) packedBytes_ -= static_cast<int64_t>(p.bytes.size());
            art.packs.clear();
        }
    }
}

SpriteCache::Art* SpriteCache::Usable(const std::string& name, const std::string& objectPath) {
    Art& art = art_[name];
    if (!art.loaded && !Load(name, art, objectPath)) return nullptr;
    return art.failed ? nullptr : &art;
}

SDL_Texture* SpriteCache::Get(const std::string& name, Vec2 pixelSize,
                              const std::string& objectPath) {
    Art* art = Usable(name, objectPath);
    if (!art) return checker_;
    int step = StepFor(*art, pixelSize);
    Uint64 began = SDL_GetPerformanceCounter();
    if (SDL_Texture* t = Ready(name, *art, step)) {
        rasterSeconds_ += SecondsSince(began);
        return t;
    }
    std::string why;
    int made = FrameStep(*art, step);
    SDL_Surface* surface = Decode(*art->bytes, art->natural, made, maxSide_, &why);
    SDL_Texture* t = Adopt(name, *art, made, surface, why, objectPath, false);
    rasterSeconds_ += SecondsSince(began);
    return t ? t : checker_;
}

void SpriteCache::Prepare(const std::vector<Wanted>& wanted, uint64_t frame) {
    frame_ = frame;
    Collect();
    // Unpacking is frame time too.
    Uint64 began = SDL_GetPerformanceCounter();
    std::vector<Job> jobs;
    for (const Wanted& w : wanted) {
        Art* art = Usable(*w.name, *w.objectPath);
        if (!art) continue;
        int step = StepFor(*art, w.pixelSize);
        if (Ready(*w.name, *art, step)) continue;
        if (std::any_of(jobs.begin(), jobs.end(),
                        [&](const Job& j) { return Covers(j, art, step, true); }))
            continue;
        std::unique_lock<std::mutex> lock(mutex_);
        if (auto planned = TakePlanned(art, step, lock)) {
            jobs.push_back(std::move(*planned));
            continue;
        }
        lock.unlock();
        jobs.push_back({*w.name,
                        *w.objectPath,
                        art,
                        FrameStep(*art, step),
                        art->bytes,
                        nullptr,
                        {},
                        false,
                        {}});
    }
    Decode(jobs);
    for (Job& j : jobs) {
        if (j.art->failed) {
            if (j.surface) SDL_FreeSurface(j.surface);
            continue;
        }
        bool packed = !j.packed.bytes.empty();
        if (packed) Keep(*j.art, std::move(j.packed));
        if (j.surface || !packed) {
            Adopt(j.name, *j.art, j.step, j.surface, j.why, j.objectPath, j.pack);
        } else {
            // Made by a planner meanwhile.
            ++rasterised_;
            Ready(j.name, *j.art, j.step);
        }
    }
    rasterSeconds_ += SecondsSince(began);
}

std::optional<SpriteCache::Job> SpriteCache::TakePlanned(const Art* art, int step,
                                                         std::unique_lock<std::mutex>& lock) {
    auto covers = [&](const Job& j) { return Covers(j, art, step, true); };
    for (;;) {
        if (auto it = std::find_if(done_.begin(), done_.end(), covers); it != done_.end()) {
            Job j = std::move(*it);
            done_.erase(it);
            return j;
        }
        if (auto it = std::find_if(queue_.begin(), queue_.end(), covers); it != queue_.end()) {
            Job j = std::move(*it);
            queue_.erase(it);
            return j;
        }
        if (std::none_of(working_.begin(), working_.end(), covers)) return std::nullopt;
        // A planner is on it: sooner done there than begun again here.
        made_.wait(lock);
    }
}

void SpriteCache::Decode(std::vector<Job>& jobs) {
    std::vector<Job*> todo;
    for (Job& j : jobs) {
        if (!j.surface && j.why.empty() && j.packed.bytes.empty()) todo.push_back(&j);
    }
    auto run = [&todo, maxSide = maxSide_](size_t from, size_t stride) {
        for (size_t i = from; i < todo.size(); i += stride) {
            Job& j = *todo[i];
            j.surface = Decode(*j.bytes, j.art->natural, j.step, maxSide, &j.why);
            if (j.pack && j.surface) Pack(j.surface, j.step, j.packed);
        }
    };
    // One is done here; more are decoded side by side.
    if (todo.size() < 2) {
        run(0, 1);
        return;
    }
    size_t workers = std::min(todo.size(), kDecoders);
    std::vector<std::thread> threads;
    for (size_t w = 0; w < workers; ++w) {
        threads.emplace_back([&run, w, workers] {
            run(w, workers);
            // SDL keeps its error text per thread; threads it did not make must give it back.
            SDL_TLSCleanup();
        });
    }
    for (auto& t : threads) t.join();
}

void SpriteCache::Plan(const std::vector<Wanted>& upcoming) {
    ++plans_;
    for (auto& entry : art_) entry.second.planned = false;
    struct Planned {
        Art* art;
        int step;
        const Wanted* wanted;
    };
    std::vector<Planned> plan;
    for (const Wanted& w : upcoming) {
        Art* art = Usable(*w.name, *w.objectPath);
        if (!art) continue;
        art->planned = true;
        plan.push_back({art, StepFor(*art, w.pixelSize), &w});
    }
    // Largest first, so one texture serves every smaller size it can.
    std::stable_sort(plan.begin(), plan.end(), [](const Planned& a, const Planned& b) {
        return a.art != b.art ? a.art < b.art : a.step > b.step;
    });
    std::lock_guard<std::mutex> hold(mutex_);
    // What the last plan wanted and this one does not is not made.
    std::erase_if(queue_, [](const Job& j) { return !j.art->planned; });
    size_t before = queue_.size();
    for (const Planned& p : plan) {
        // Made at least at the size at rest: what serves only an overshoot is made again.
        auto covers = [&](const Job& j) { return Covers(j, p.art, p.step, false); };
        bool there = std::any_of(p.art->scales.begin(), p.art->scales.end(),
                                 [&](const Scaled& s) { return Serves(s.step, p.step, false); }) ||
                     std::any_of(p.art->packs.begin(), p.art->packs.end(),
                                 [&](const Packed& k) { return Serves(k.step, p.step, false); }) ||
                     std::any_of(queue_.begin(), queue_.end(), covers) ||
                     std::any_of(working_.begin(), working_.end(), covers) ||
                     std::any_of(done_.begin(), done_.end(), covers);
        if (!there)
            queue_.push_back({*p.wanted->name,
                              *p.wanted->objectPath,
                              p.art,
                              p.step,
                              p.art->bytes,
                              nullptr,
                              {},
                              true,
                              {}});
    }
    if (queue_.size() > before) wake_.notify_all();
}

void SpriteCache::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) break;
        Job j = std::move(queue_.front());
        queue_.pop_front();
        working_.push_back(j);
        lock.unlock();
        j.surface = Decode(*j.bytes, j.art->natural, j.step, maxSide_, &j.why);
        if (j.surface && Pack(j.surface, j.step, j.packed)) {
            SDL_FreeSurface(j.surface);
            j.surface = nullptr;
        }
        lock.lock();
        std::erase_if(working_, [&](const Job& w) { return w.art == j.art && w.step == j.step; });
        done_.push_back(std::move(j));
        made_.notify_all();
    }
    lock.unlock();
    // SDL keeps its error text per thread; threads it did not make must give it back.
    SDL_TLSCleanup();
}

void SpriteCache::Collect() {
    std::vector<Job> ready;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        ready.swap(done_);
    }
    for (Job& j : ready) {
        // Broken on another path meanwhile.
        if (j.art->failed) {
            if (j.surface) SDL_FreeSurface(j.surface);
            continue;
        }
        if (!j.packed.bytes.empty()) {
            if (Keep(*j.art, std::move(j.packed))) ++rasterised_;
            continue;
        }
        // Made in a frame meanwhile.
        if (j.surface && std::any_of(j.art->scales.begin(), j.art->scales.end(),
                                     [&](const Scaled& s) { return s.step == j.step; })) {
            SDL_FreeSurface(j.surface);
            continue;
        }
        // Not packed: kept as a texture, or the art is broken (which warns).
        Adopt(j.name, *j.art, j.step, j.surface, j.why, j.objectPath, j.pack);
    }
}

SpriteCache::Early::~Early() {
    for (auto& d : decoders) d.wait();
    for (Job& j : jobs) {
        if (j.surface) SDL_FreeSurface(j.surface);
    }
}

std::unique_ptr<SpriteCache::Early> SpriteCache::Begin(const std::vector<Wanted>& wanted) {
    auto early = std::make_unique<Early>();
    early->began = SDL_GetPerformanceCounter();
    for (const Wanted& w : wanted) {
        Art& art = early->art[*w.name];
        if (!art.loaded) Read(*w.name, art, *w.objectPath);
        if (art.failed) continue;
        // At the size the scene's plan will ask for, so the plan finds it made.
        int step = StepFor(art, w.pixelSize, kMaxSide);
        bool queued = std::any_of(early->jobs.begin(), early->jobs.end(), [&](const Early::Job& j) {
            return j.name == *w.name && Serves(j.step, step, false);
        });
        if (!queued) early->jobs.push_back({*w.name, *w.objectPath, step, nullptr, {}, {}});
    }
    size_t workers = std::min(early->jobs.size(), kDecoders);
    for (size_t w = 0; w < workers; ++w) {
        early->decoders.push_back(std::async(std::launch::async, [e = early.get(), w, workers] {
            for (size_t i = w; i < e->jobs.size(); i += workers) {
                Early::Job& j = e->jobs[i];
                const Art& art = e->art.at(j.name);
                j.surface = Decode(*art.bytes, art.natural, j.step, kMaxSide, &j.why);
                // Kept packed for the scene's plan, which asks for the same.
                if (j.surface) Pack(j.surface, j.step, j.packed);
            }
            SDL_TLSCleanup();
            return SDL_GetPerformanceCounter();
        }));
    }
    return early;
}

void SpriteCache::Adopt(Early& early) {
    // The time the decoding took, not the renderer's making that it ran beside.
    Uint64 decoded = early.began;
    for (auto& d : early.decoders) decoded = std::max(decoded, d.get());
    early.decoders.clear();
    Uint64 adopting = SDL_GetPerformanceCounter();
    for (auto& [name, art] : early.art) {
        if (!art_.count(name)) art_[name] = std::move(art);
    }
    for (Early::Job& j : early.jobs) {
        Art& art = art_[j.name];
        SDL_Surface* surface = std::exchange(j.surface, nullptr);
        // Made for a larger renderer than this one: Get rasterises it again at a size it takes.
        if (art.failed || (surface && std::max(surface->w, surface->h) > maxSide_)) {
            if (surface) SDL_FreeSurface(surface);
            continue;
        }
        if (!j.packed.bytes.empty()) Keep(art, std::move(j.packed));
        Adopt(j.name, art, j.step, surface, j.why, j.objectPath, true);
    }
    rasterSeconds_ += static_cast<double>(decoded - early.began) /
                          static_cast<double>(SDL_GetPerformanceFrequency()) +
                      SecondsSince(adopting);
}

bool SpriteCache::Read(const std::string& name, Art& art, const std::string& objectPath) {
    art.loaded = true;
    std::string path = ArtPath(name);
    std::ifstream in(path, std::ios::binary);
    if (name.empty() || name.find('/') != std::string::npos || !in) {
        art.failed = true;
        Log::Warning("Art '" + name + "' is missing (" + path + "), shown by " + objectPath +
                     ": drawing a checker instead");
        return false;
    }
    std::string bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    // SDL_image leaks a little on input it cannot parse; what is plainly no SVG never gets there.
    if (bytes.find("<svg") == std::string::npos) {
        art.failed = true;
        Log::Warning("Art '" + name + "' is not an SVG file (" + path + "), shown by " +
                     objectPath + ": drawing a checker instead");
        return false;
    }
    if (auto size = NaturalSize(bytes)) art.natural = *size;
    art.bytes = std::make_shared<const std::string>(std::move(bytes));
    return true;
}

bool SpriteCache::Load(const std::string& name, Art& art, const std::string& objectPath) {
    if (!Read(name, art, objectPath)) return false;
    // Small art may be one colour all over (a shade, a plain card), which is shown stretched
    // from its natural size instead of rasterised at every size it fills.
    if (art.natural.x <= kFlatSide && art.natural.y <= kFlatSide) {
        std::string why;
        SDL_Surface* surface = Decode(*art.bytes, art.natural, 0, maxSide_, &why);
        art.flat = surface && OneColour(surface);
        if (art.flat) {
            Adopt(name, art, 0, surface, why, objectPath, false);
        } else if (surface) {
            SDL_FreeSurface(surface);
        }
    }
    return true;
}

SDL_Surface* SpriteCache::Decode(const std::string& bytes, Vec2 natural, int step, int maxSide,
                                 std::string* why) {
    float scale = std::exp2(static_cast<float>(step) / kStepsPerOctave);
    int width = std::clamp(static_cast<int>(std::lround(natural.x * scale)), 1, maxSide);
    int height = std::clamp(static_cast<int>(std::lround(natural.y * scale)), 1, maxSide);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (surface && (surface->w <= 0 || surface->h <= 0)) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    if (!surface) *why = IMG_GetError();
    return surface;
}

SDL_Texture* SpriteCache::Adopt(const std::string& name, Art& art, int step, SDL_Surface* surface,
                                std::string why, const std::string& objectPath, bool atRest) {
    SDL_Texture* t = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (surface && !t) why = SDL_GetError();
    if (surface) SDL_FreeSurface(surface);
    if (t) {
        ++rasterised_;
        return AddTexture(art, step, t, atRest);
    }
    // Decoding is deterministic, so one failure means every size fails: stop trying.
    art.failed = true;
    art.bytes.reset();
    Log::Warning("Art '" + name + "' cannot be decoded (" + ArtPath(name) + ": " + why +
                 "), shown by " + objectPath + ": drawing a checker instead");
    return nullptr;
}

SDL_Texture* SpriteCache::AddTexture(Art& art, int step, SDL_Texture* texture, bool atRest) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    textureBytes_ += Bytes(texture);
    auto at = std::find_if(art.scales.begin(), art.scales.end(),
                           [&](const Scaled& s) { return s.step > step; });
    art.scales.insert(at, {step, texture, frame_, atRest});
    art.seenInPlan = plans_;
    return texture;
}

bool SpriteCache::Pack(const SDL_Surface* surface, int step, Packed& out) {
    if (surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return false;
    size_t row = static_cast<size_t>(surface->w) * 4;
    size_t size = row * static_cast<size_t>(surface->h);
    const void* pixels = surface->pixels;
    std::vector<char> rows;
    if (static_cast<size_t>(surface->pitch) != row) {
        rows.resize(size);
        for (int y = 0; y < surface->h; ++y) {
            std::memcpy(rows.data() + row * static_cast<size_t>(y),
                        static_cast<const char*>(surface->pixels) +
                            static_cast<ptrdiff_t>(y) * surface->pitch,
                        row);
        }
        pixels = rows.data();
    }
    std::vector<char> bytes(ZSTD_compressBound(size));
    size_t packed = ZSTD_compress(bytes.data(), bytes.size(), pixels, size, kPackLevel);
    if (ZSTD_isError(packed)) return false;
    bytes.resize(packed);
    bytes.shrink_to_fit();
    out = {step, surface->w, surface->h, surface->format->format, std::move(bytes)};
    return true;
}

bool SpriteCache::Keep(Art& art, Packed&& pack) {
    auto& packs = art.packs;
    if (std::any_of(packs.begin(), packs.end(),
                    [&](const Packed& p) { return p.step == pack.step; }))
        return false;
    packedBytes_ += static_cast<int64_t>(pack.bytes.size());
    auto at = std::find_if(packs.begin(), packs.end(),
                           [&](const Packed& p) { return p.step > pack.step; });
    packs.insert(at, std::move(pack));
    return true;
}

SDL_Texture* SpriteCache::Unpack(const std::string& name, Art& art, const Packed& pack) {
    size_t size = static_cast<size_t>(pack.width) * static_cast<size_t>(pack.height) * 4;
    // Not zeroed first: every byte is written.
    std::unique_ptr<char[]> pixels(new char[size]);
    size_t got = ZSTD_decompress(pixels.get(), size, pack.bytes.data(), pack.bytes.size());
    SDL_Texture* t = nullptr;
    if (!ZSTD_isError(got) && got == size) {
        t = TextureFromPixels(renderer_, pack.format, pack.width, pack.height, pixels.get(),
                              SDL_ScaleModeLinear);
    }
    if (t) return AddTexture(art, pack.step, t, true);
    // Rasterised again instead, in this frame.
    Log::Warning("Art '" + name + "' cannot be unpacked (" +
                 (ZSTD_isError(got) ? ZSTD_getErrorName(got) : SDL_GetError()) + ")");
    int step = pack.step;
    packedBytes_ -= static_cast<int64_t>(pack.bytes.size());
    std::erase_if(art.packs, [&](const Packed& p) { return p.step == step; });
    return nullptr;
}

}  // namespace owie
