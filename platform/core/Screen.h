#pragma once

#include <functional>

#include "platform/core/EngineContext.h"
#include "platform/core/Math.h"

namespace owie {

// The device screen in pixels. The backend reports its size; the game may ask for another.
class Screen {
public:
    static int Width() { return S().width; }
    static int Height() { return S().height; }
    static float Dpi() { return S().dpi; }
    static bool FullScreen() { return S().fullScreen; }
    static int SleepTimeout() { return S().sleepTimeout; }
    static void SetSleepTimeout(int value) { S().sleepTimeout = value; }
    static constexpr int kNeverSleep = -1;

    // The game's layout space: scripted input is written in it, whatever the screen's size.
    static constexpr int kReferenceWidth = 720;
    static constexpr int kReferenceHeight = 1280;
    // A point of the reference space (origin bottom left) in today's screen pixels.
    static Vec2 FromReference(Vec2 reference);

    // The game's request; the backend decides how to honour it (headless simply takes it).
    static void SetResolution(int width, int height, bool fullScreen);

    // For backends: what the device really is, and who carries out a request.
    static void SetSize(int width, int height, float dpi);
    using ResolutionHandler = std::function<void(int width, int height, bool fullScreen)>;
    static void SetResolutionHandler(ResolutionHandler handler);

private:
    static EngineContext::ScreenState& S() { return EngineContext::Current().screen; }
};

}  // namespace owie
