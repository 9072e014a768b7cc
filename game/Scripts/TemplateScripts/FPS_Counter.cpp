/*
 * Averages the frame rate over an interval and paints it on a label. The first frame starts the
 * countdown and finds the label on the same object. Each later frame adds its own rate to a
 * running sum; when the countdown runs out, the mean is shown in a colour chosen by speed, and the
 * sum, count and countdown start again.
 */
#include "game/Scripts/TemplateScripts/FPS_Counter.h"

#include <cstdio>

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

void FPS_Counter::OnFirstFrame() {
    timeleft = updateInterval;
    FPS_Text = Object().GetComponent<owie::Text>();
    if (screenresolution) {
        screenresolution->text = std::to_string(owie::Screen::Width()) + "      " +
                                 std::to_string(owie::Screen::Height());
    }
}

void FPS_Counter::OnFrame() {
    float dt = owie::Time::DeltaTime();
    timeleft -= dt;
    // The time scale is always 1 here.
    if (dt > 0) accum += 1.0f / dt;
    ++frames;
    if (timeleft > 0) return;
    // The mean of the single frames' rates: frames of 0.01 s and 0.04 s give (100 + 25) / 2 =
    // 62.5.
    float rate = frames > 0 ? accum / static_cast<float>(frames) : 0;
    if (FPS_Text) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f FPS", static_cast<double>(rate));
        FPS_Text->text = text;
        // The bounds belong to the faster band: exactly 15 is no longer red, and exactly 25 is
        // green.
        if (rate < 15) {
            FPS_Text->color = {1, 0, 0, 1};
        } else if (rate < 25) {
            FPS_Text->color = {1, 235.0f / 255, 4.0f / 255, 1};
        } else {
            FPS_Text->color = {0, 1, 0, 1};
        }
    }
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
}

void FPS_Counter::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<FPS_Counter>("FPS_Counter")
        .Field("updateInterval", &FPS_Counter::updateInterval)
        .Field("screenresolution", &FPS_Counter::screenresolution);
}

}  // namespace game
