#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace owie {

class World;

// Timed input for headless runs and tests, from a JSON list such as
// [{"t": 1.5, "type": "press", "x": 360, "y": 640}, {"t": 1.6, "type": "release"}]
// Types: press, move, release (x and y in the 720 x 1280 layout space, origin bottom left,
// whatever the screen's size, so one file presses the same button headless and in any window;
// a missing x or y keeps the last one), back, pause, resume, quit. "t" is seconds since the
// start, paused time included (game time stands still while paused, so a resume must not wait
// for it). A pause may carry "away": the seconds the player is gone, which move a set local
// clock on.
class ScriptedInput {
public:
    struct Event {
        double time = 0;
        std::string type;
        Vec2 position;
        bool hasX = false, hasY = false;
        double away = 0;
    };

    bool LoadFile(const std::string& path, std::string* error);
    bool LoadText(const std::string& text, const std::string& name, std::string* error);
    void Add(Event event);
    // Feeds every event that is due by `now` (Time::RealTime) into the input state and the world.
    void Apply(double now, World& world);
    bool Finished() const { return next_ >= events_.size(); }

private:
    std::vector<Event> events_;
    size_t next_ = 0;
    Vec2 last_;
};

}  // namespace owie
