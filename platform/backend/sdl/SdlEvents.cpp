/*
 * Drains SDL's event queue once per frame and turns it into Input calls and a FrameEvents summary.
 * Pointer positions pass through the output's mapping from window to game before Input sees them.
 * The pause state and the finger being followed last from one pump to the next, so a drag or a
 * pause may span many frames.
 */
#include "platform/backend/sdl/SdlEvents.h"

#include "platform/core/Input.h"

namespace owie {

bool IsFullScreen(SDL_Window* window) {
    // The desktop kind of full screen includes this bit, so one test covers both kinds.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

FrameEvents SdlEvents::Pump(bool awaitingAudio) {
    FrameEvents out;
    // Pause is judged by comparing the states before and after the whole queue. Losing focus and
    // being minimised together report one pause, and a loss regained within the same pump reports
    // nothing.
    bool wasPaused = paused_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        out.quit = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        paused_ = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        paused_ = false;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN: {
                // Keys held down repeat; without this, holding F11 would switch full screen back
                // and forth.
                if (e.key.repeat) break;
                SDL_Scancode key = e.key.keysym.scancode;
                bool enter = key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER;
                if (key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_AC_BACK) {
                    Input::PressBack();
                } else if (key == SDL_SCANCODE_F11 || (enter && (e.key.keysym.mod & KMOD_ALT))) {
                    SDL_SetWindowFullscreen(output_.window, IsFullScreen(output_.window)
                                                                ? 0
                                                                : SDL_WINDOW_FULLSCREEN_DESKTOP);
                }
                break;
            }
            case SDL_AUDIODEVICEADDED:
                // Recording devices are ignored, and so is a new device while nobody waits for
                // one.
                if (!e.adevice.iscapture && awaitingAudio) out.audioArrived = true;
                break;
            case SDL_MOUSEMOTION:
                // SDL also makes mouse events out of touches. The finger cases below handle those,
                // so taking both would feed each touch in twice.
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    Input::MovePointer(output_.WindowToGame(static_cast<float>(e.motion.x),
                                                            static_cast<float>(e.motion.y)));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    Vec2 p = output_.WindowToGame(static_cast<float>(e.button.x),
                                                  static_cast<float>(e.button.y));
                    if (e.type == SDL_MOUSEBUTTONDOWN) {
                        Input::PressPointer(p);
                    } else {
                        Input::ReleasePointer(p);
                    }
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only the first finger down is the pointer, until it lifts.
                if (e.type == SDL_FINGERDOWN && !touching_) {
                    touching_ = true;
                    finger_ = e.tfinger.fingerId;
                } else if (!touching_ || e.tfinger.fingerId != finger_) {
                    // Other fingers are ignored, as is one still down after the followed finger
                    // has lifted.
                    break;
                }
                // Finger positions are fractions of the window: 0.5 across a window 800 wide is
                // 400, the unit WindowToGame takes for the mouse as well.
                int ww = 0, wh = 0;
                SDL_GetWindowSize(output_.window, &ww, &wh);
                Vec2 p = output_.WindowToGame(e.tfinger.x * static_cast<float>(ww),
                                              e.tfinger.y * static_cast<float>(wh));
                if (e.type == SDL_FINGERDOWN) {
                    Input::PressPointer(p);
                } else if (e.type == SDL_FINGERMOTION) {
                    Input::MovePointer(p);
                } else {
                    Input::ReleasePointer(p);
                    // Cleared only after the release is sent; the next finger to go down then
                    // becomes the pointer.
                    touching_ = false;
                }
                break;
            }
            default:
                break;
        }
    }
    // Done after the queue is empty, so that a resize or a full screen switch handled above is
    // known before the frame is drawn.
    output_.Refresh();
    out.paused = paused_ && !wasPaused;
    out.resumed = !paused_ && wasPaused;
    return out;
}

}  // namespace owie
