#pragma once

#include <cstdint>

namespace owie {

// The frame clock. The world sets it; everyone reads it. Inside physics-step callbacks the
// delta reads as the step time. Frames stepped while the game is paused do not count: the
// frame count and game time stand still and the delta reads 0.
class Time {
public:
    static float DeltaTime() { return delta_; }
    static float FixedDeltaTime() { return kFixedDelta; }
    static double GameTime() { return gameTime_; }
    // Seconds the world has been stepped, pauses included (game time stands still while
    // paused). Scripted input and a set local clock run on it.
    static double RealTime() { return realTime_; }
    static uint64_t FrameCount() { return frame_; }

    static constexpr float kFixedDelta = 0.02f;

private:
    friend class World;
    static inline float delta_ = 0;
    static inline double gameTime_ = 0;
    static inline double realTime_ = 0;
    static inline uint64_t frame_ = 0;
};

}  // namespace owie
