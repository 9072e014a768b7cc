#pragma once

#include <functional>

#include "platform/core/Math.h"

namespace owie {

// The device screen in pixels. The backend reports its size; the game may ask for another.
class Screen {
public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    static float Dpi() { return dpi_; }
    static bool FullScreen() { return fullScreen_; }
    static int SleepTimeout() { return sleepTimeout_; }
    static void SetSleepTimeout(int value) { sleepTimeout_ = value; }
    static constexpr int kNeverSleep = -1;

    // The game's layout space: scripted input is written in it, whatever the screen's size.
    static constexpr int kReferenceWidth = 720;
    static constexpr int kReferenceHeight = 1280;
    // A point of the reference space (origin bottom left) in today's screen pixels.
    static Vec2 FromReference(Vec2 reference);

    // The game's request; the backend decides how to honour it (headless simply takes it).
    static void SetResolution(int width, int height, bool fullScreen);
    static int ResolutionRequests() { return requests_; }

    // For backends: what the device really is, and who carries out a request.
    static void SetSize(int width, int height, float dpi);
    using ResolutionHandler = std::function<void(int width, int height, bool fullScreen)>;
    static void SetResolutionHandler(ResolutionHandler handler);

private:
    static inline int width_ = 720;
    static inline int height_ = 1280;
    static inline float dpi_ = 320;
    static inline bool fullScreen_ = false;
    static inline int sleepTimeout_ = 0;
    static inline int requests_ = 0;
};

}  // namespace owie
