#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace owie {

class Camera;
class World;

// The engine's state for one runtime. Input, Time, Screen and World::Current() read their
// state here, and every service keeps its own state (the scene manager, layout, the pointer's
// press, the gate, physics, sound, animation, ads, the random draws...) in a slot of it. The
// static APIs that the game calls forward to the current context.
//
// A process starts with one context, current until another is made current. A world belongs to
// the context that was current when it was made; its frame, notifications and destruction run
// with that context current, and a component that joins a service's list (a sound source, an
// animator, a trigger shape) joins its own world's. So two runtimes in one process, each in a
// context of its own, never see each other's state. What is the same for every runtime stays process-wide: the type registry,
// asset caches and folders, content settings, the log, cultures, the local clock, the
// preference store, handle ids and the version counters (see docs/ARCHITECTURE.md).
class EngineContext {
public:
    EngineContext();
    // Its services' state goes, last made first; no world of it may be left.
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    static EngineContext& Current() { return current_ ? *current_ : Default(); }

    // Makes a context current until the scope ends.
    class Scope {
    public:
        explicit Scope(EngineContext& context) : previous_(current_) { current_ = &context; }
        ~Scope() { current_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        EngineContext* previous_;
    };

    // A service's state in this context, made on first use. Services call it from their own
    // source files, where the state's type is known.
    template <class T>
    T& Service() {
        static const size_t slot = NewSlot();
        if (void* state = slots_[slot].state) return *static_cast<T*>(state);
        return *static_cast<T*>(
            Make(slot, new T(), [](void* state) { delete static_cast<T*>(state); }));
    }
    // More kinds of service state than the engine has; a fixed table keeps a lookup to one load.
    static constexpr size_t kMostServices = 32;

    // Read on every frame and by many components: plain members, not slots.
    struct InputState {
        Vec2 position{};
        Vec2 frameStart{};
        bool down = false, held = false, up = false, back = false;
    };
    struct TimeState {
        float delta = 0;
        double gameTime = 0;
        double realTime = 0;
        uint64_t frame = 0;
    };
    struct ScreenState {
        int width = 720;
        int height = 1280;
        float dpi = 320;
        bool fullScreen = false;
        int sleepTimeout = 0;
        // What a notch, rounded corners or system bars cover at each edge, in pixels.
        float insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;
    };
    InputState input;
    TimeState time;
    ScreenState screen;
    // The world that World::Current() names.
    World* world = nullptr;
    // Camera::Main()'s last answer, asked for by many components every frame.
    Ref<Camera> mainCamera;

private:
    struct Slot {
        void* state = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    static EngineContext& Default();
    static size_t NewSlot();
    void* Make(size_t slot, void* state, void (*destroy)(void*));

    static inline EngineContext* current_ = nullptr;
    std::array<Slot, kMostServices> slots_{};
    // Slots in the order their state was made.
    std::vector<size_t> made_;
};

}  // namespace owie
