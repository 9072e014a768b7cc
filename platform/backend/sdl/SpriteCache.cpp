#include "platform/backend/sdl/SpriteCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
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

SDL_Texture* TextureFromPixels(SDL_Renderer* renderer, int width, int height,
                               const uint32_t* pixels, SDL_ScaleMode scale) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       width, height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels, width * 4);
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

int64_t Bytes(SDL_Texture* t) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return int64_t{4} * w * h;
}

double SecondsSince(Uint64 began) {
    return static_cast<double>(SDL_GetPerformanceCounter() - began) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {
    uint32_t white = 0xffffffffu;
    white_ = TextureFromPixels(renderer, 1, 1, &white, SDL_ScaleModeNearest);
    // 4 x 4 cells, loud enough that nobody mistakes it for real art.
    uint32_t checker[8 * 8];
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            checker[y * 8 + x] = ((x / 2 + y / 2) % 2 == 0) ? 0xffff00ffu : 0xffffffffu;
        }
    }
    checker_ = TextureFromPixels(renderer, 8, 8, checker, SDL_ScaleModeNearest);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0) {
        maxSide_ = std::min({kMaxSide, info.max_texture_width, info.max_texture_height});
    }
}

SpriteCache::~SpriteCache() {
    for (auto& [name, art] : art_) {
        for (auto& s : art.scales) SDL_DestroyTexture(s.texture);
    }
    if (white_) SDL_DestroyTexture(white_);
    if (checker_) SDL_DestroyTexture(checker_);
}

int SpriteCache::ScaleStep(float pixels, float natural) {
    if (!(pixels > 0) || !(natural > 0)) return std::numeric_limits<int>::min() / 2;
    // A hair of slack so that exactly 2x is step 2, not 3.
    return static_cast<int>(std::ceil(2 * std::log2(pixels / natural) - 1e-4));
}

int SpriteCache::Live() const {
    int n = 0;
    for (const auto& [name, art] : art_) n += static_cast<int>(art.scales.size());
    return n;
}

int SpriteCache::StepFor(const Art& art, Vec2 pixelSize, int maxSide) {
    float longest = std::max(art.natural.x, art.natural.y);
    // At least 4 pixels across, at most what the renderer takes.
    int smallest = static_cast<int>(std::ceil(2 * std::log2(4 / longest)));
    int largest =
        static_cast<int>(std::floor(2 * std::log2(static_cast<float>(maxSide) / longest)));
    int step =
        std::max(ScaleStep(pixelSize.x, art.natural.x), ScaleStep(pixelSize.y, art.natural.y));
    return std::clamp(step, smallest, std::max(smallest, largest));
}

SDL_Texture* SpriteCache::Find(Art& art, int step) {
    Scaled* best = nullptr;
    for (auto& s : art.scales) {
        if (s.step >= step && s.step <= step + kLargerSteps) {
            best = &s;
            break;
        }
    }
    // Far smaller than any texture: a popup closing, or opening again. The largest shrinks
    // well enough for the moment such a size lasts, and nothing is rasterised again.
    if (!best && !art.scales.empty() && art.scales.back().step > step) best = &art.scales.back();
    if (!best) return nullptr;
    best->lastUsed = frame_;
    return best->texture;
}

void SpriteCache::Sweep(uint64_t frame) {
    for (auto& entry : art_) {
        auto& scales = entry.second.scales;
        if (scales.size() < 2) continue;
        // The largest texture of each art stays: what was shown comes back without rasterising.
        std::erase_if(scales, [&](const Scaled& s) {
            if (&s == &scales.back() || frame - s.lastUsed <= kKeepFrames) return false;
            textureBytes_ -= Bytes(s.texture);
            SDL_DestroyTexture(s.texture);
            return true;
        });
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
    if (SDL_Texture* t = Find(*art, step)) return t;
    Uint64 began = SDL_GetPerformanceCounter();
    std::string why;
    SDL_Surface* surface = Decode(art->bytes, art->natural, step, maxSide_, &why);
    SDL_Texture* t = Adopt(name, *art, step, surface, why, objectPath);
    rasterSeconds_ += SecondsSince(began);
    return t ? t : checker_;
}

void SpriteCache::Prepare(const std::vector<Wanted>& wanted, uint64_t frame) {
    frame_ = frame;
    struct Job {
        const std::string* name;
        const std::string* objectPath;
        Art* art;
        int step;
        SDL_Surface* surface = nullptr;
        std::string why;
    };
    std::vector<Job> jobs;
    for (const Wanted& w : wanted) {
        Art* art = Usable(*w.name, *w.objectPath);
        if (!art) continue;
        int step = StepFor(*art, w.pixelSize);
        if (Find(*art, step)) continue;
        bool queued = std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) {
            return j.art == art && j.step >= step && j.step <= step + kLargerSteps;
        });
        if (!queued) jobs.push_back({w.name, w.objectPath, art, step, nullptr, {}});
    }
    // One is left to Get; more are decoded side by side.
    if (jobs.size() < 2) return;
    Uint64 began = SDL_GetPerformanceCounter();
    size_t workers = std::min(jobs.size(), kDecoders);
    std::vector<std::thread> threads;
    for (size_t w = 0; w < workers; ++w) {
        threads.emplace_back([&jobs, w, workers, maxSide = maxSide_] {
            for (size_t i = w; i < jobs.size(); i += workers) {
                Job& j = jobs[i];
                j.surface = Decode(j.art->bytes, j.art->natural, j.step, maxSide, &j.why);
            }
            // SDL keeps its error text per thread; threads it did not make must give it back.
            SDL_TLSCleanup();
        });
    }
    for (auto& t : threads) t.join();
    for (Job& j : jobs) {
        if (j.art->failed) {
            if (j.surface) SDL_FreeSurface(j.surface);
            continue;
        }
        Adopt(*j.name, *j.art, j.step, j.surface, j.why, *j.objectPath);
    }
    rasterSeconds_ += SecondsSince(began);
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
        if (!art.loaded) Load(*w.name, art, *w.objectPath);
        if (art.failed) continue;
        int step = StepFor(art, w.pixelSize, kMaxSide);
        bool queued = std::any_of(early->jobs.begin(), early->jobs.end(), [&](const Early::Job& j) {
            return j.name == *w.name && j.step >= step && j.step <= step + kLargerSteps;
        });
        if (!queued) early->jobs.push_back({*w.name, *w.objectPath, step, nullptr, {}});
    }
    size_t workers = std::min(early->jobs.size(), kDecoders);
    for (size_t w = 0; w < workers; ++w) {
        early->decoders.push_back(std::async(std::launch::async, [e = early.get(), w, workers] {
            for (size_t i = w; i < e->jobs.size(); i += workers) {
                Early::Job& j = e->jobs[i];
                const Art& art = e->art.at(j.name);
                j.surface = Decode(art.bytes, art.natural, j.step, kMaxSide, &j.why);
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
        Adopt(j.name, art, j.step, surface, j.why, j.objectPath);
    }
    rasterSeconds_ += static_cast<double>(decoded - early.began) /
                          static_cast<double>(SDL_GetPerformanceFrequency()) +
                      SecondsSince(adopting);
}

bool SpriteCache::Load(const std::string& name, Art& art, const std::string& objectPath) {
    art.loaded = true;
    std::string path = ArtPath(name);
    std::ifstream in(path, std::ios::binary);
    if (name.empty() || name.find('/') != std::string::npos || !in) {
        art.failed = true;
        Log::Warning("Art '" + name + "' is missing (" + path + "), shown by " + objectPath +
                     ": drawing a checker instead");
        return false;
    }
    art.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // SDL_image leaks a little on input it cannot parse; what is plainly no SVG never gets there.
    if (art.bytes.find("<svg") == std::string::npos) {
        art.failed = true;
        art.bytes.clear();
        Log::Warning("Art '" + name + "' is not an SVG file (" + path + "), shown by " +
                     objectPath + ": drawing a checker instead");
        return false;
    }
    if (auto size = NaturalSize(art.bytes)) art.natural = *size;
    return true;
}

SDL_Surface* SpriteCache::Decode(const std::string& bytes, Vec2 natural, int step, int maxSide,
                                 std::string* why) {
    float scale = std::exp2(static_cast<float>(step) / 2);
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
                                std::string why, const std::string& objectPath) {
    SDL_Texture* t = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (surface && !t) why = SDL_GetError();
    if (surface) SDL_FreeSurface(surface);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        ++rasterised_;
        textureBytes_ += Bytes(t);
        auto at = std::find_if(art.scales.begin(), art.scales.end(),
                               [&](const Scaled& s) { return s.step > step; });
        art.scales.insert(at, {step, t, frame_});
        return t;
    }
    // Decoding is deterministic, so one failure means every size fails: stop trying.
    art.failed = true;
    art.bytes.clear();
    Log::Warning("Art '" + name + "' cannot be decoded (" + ArtPath(name) + ": " + why +
                 "), shown by " + objectPath + ": drawing a checker instead");
    return nullptr;
}

}  // namespace owie
