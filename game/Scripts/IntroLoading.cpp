/*
 * Picks a render resolution from the screen width and camera aspect, applies it if one fits, then
 * loads the "Splash" scene. A failed load is only logged, so the first scene stays up.
 */
#include "game/Scripts/IntroLoading.h"

#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

// The bounds are strict and {0, 0} means no change: a 1080 by 1920 screen has aspect 0.5625 and
// gets {720, 1280}, while 800 by 1280 is too narrow for any row.
IntroLoading::Resolution IntroLoading::ChooseResolution(int width, float aspect) {
    if (width > 900 && aspect < 0.6f) return {720, 1280};
    if (width > 850 && aspect > 0.6f && aspect < 0.7f) return {800, 1280};
    if (width > 1000 && aspect > 0.7f && aspect < 0.8f) return {960, 1280};
    return {0, 0};
}

void IntroLoading::LoadSpashScreen() {
    owie::Camera* camera = owie::Camera::Main();
    float aspect = camera ? camera->Aspect()
                          : static_cast<float>(owie::Screen::Width()) /
                                static_cast<float>(owie::Screen::Height());
    Resolution r = ChooseResolution(owie::Screen::Width(), aspect);
    if (r.width > 0) owie::Screen::SetResolution(r.width, r.height, true);
    std::string error;
    if (!owie::SceneManager::Get().LoadScene("Splash", &error))
        owie::Log::Error("Can't load scene: " + error);
}

void IntroLoading::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<IntroLoading>("IntroLoading")
        .Operation("LoadSpashScreen", &IntroLoading::LoadSpashScreen);
}

}  // namespace game
