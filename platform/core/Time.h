#pragma once

#include <cstdint>

#include "platform/core/EngineContext.h"

namespace owie {

// The frame clock. The world sets it; everyone reads it. Inside physics-step callbacks the
// delta reads as the step time. Frames stepped while the game is paused do not count: the
// frame count and game time stand still and the delta reads 0.
class Time {
public:
    static float DeltaTime() { return S().delta; }
    static double GameTime() { return S().gameTime; }
    // Seconds the world has been stepped, pauses included (game time stands still while
    // paused). Scripted input and a set local clock run on it.
    static double RealTime() { return S().realTime; }
    static uint64_t FrameCount() { return S().frame; }

    static constexpr float kFixedDelta = 0.02f;

private:
    static const EngineContext::TimeState& S() { return EngineContext::Current().time; }
};

}  // namespace owie
