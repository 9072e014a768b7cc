#pragma once

#include <functional>

#include "platform/core/EngineContext.h"
#include "platform/core/Math.h"

namespace owie {

// The device screen in pixels (origin bottom left). The backend reports its size and the part
// of it that nothing covers; the game may ask for another size.
class Screen {
public:
    static int Width() { return S().width; }
    static int Height() { return S().height; }
    static float Dpi() { return S().dpi; }
    static bool FullScreen() { return S().fullScreen; }
    static int SleepTimeout() { return S().sleepTimeout; }
    static void SetSleepTimeout(int value) { S().sleepTimeout = value; }
    static constexpr int kNeverSleep = -1;

    // The game's layout space: a portrait area that every screen shows whole and centred, as
    // large as it fits; a screen of another shape shows more around it. Scripted input is
    // written in it, whatever the screen's size.
    static constexpr int kReferenceWidth = 720;
    static constexpr int kReferenceHeight = 1280;
    // Pixels to one unit of the reference area.
    static float ReferenceScale();
    // A point of the reference space (origin bottom left) in today's screen pixels, and back;
    // points outside the area reach the screen beyond it.
    static Vec2 FromReference(Vec2 reference);
    static Vec2 ToReference(Vec2 screen);

    // The screen less what a notch, rounded corners or system bars cover: where controls go.
    static Rect SafeArea();

    // The game's request; the backend decides how to honour it (headless simply takes it).
    static void SetResolution(int width, int height, bool fullScreen);

    // For backends: what the device really is, and who carries out a request.
    static void SetSize(int width, int height, float dpi);
    // Pixels covered at each edge; SetSize leaves them as they are.
    static void SetInsets(float left, float top, float right, float bottom);
    using ResolutionHandler = std::function<void(int width, int height, bool fullScreen)>;
    static void SetResolutionHandler(ResolutionHandler handler);

private:
    static EngineContext::ScreenState& S() { return EngineContext::Current().screen; }
};

}  // namespace owie
