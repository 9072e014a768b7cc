/*
 * Turns JSON lists of timed events into one queue and plays them back against the time passed in.
 * LoadFile reads the text for LoadText, which checks the whole list before it joins the queue; Add
 * puts in a single event. Both keep the part of the queue from next_ onwards sorted by time,
 * because Apply stops at the first event that is not yet due. Played events stay in the vector
 * behind next_.
 */
#include "platform/backend/headless/ScriptedInput.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/clock/LocalClock.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/JsonText.h"
#include "platform/core/JsonNumbers.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"

namespace owie {

bool ScriptedInput::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot read input file " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path, error);
}

bool ScriptedInput::LoadText(const std::string& text, const std::string& name, std::string* error) {
    static const std::set<std::string> kTypes = {"press", "move",   "release", "back",
                                                 "pause", "resume", "quit"};
    auto parsed = ParseJsonText(text, name, error);
    if (!parsed) return false;
    const nlohmann::json& doc = *parsed;
    if (!doc.is_array()) {
        if (error) *error = name + ": expected a JSON list of input events";
        return false;
    }
    // Events gather here first, so one bad event anywhere in the list leaves the queue as it was.
    std::vector<Event> loaded;
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& e = doc[i];
        std::string where = name + ": event " + std::to_string(i);
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number() || !e.contains("type") ||
            !e["type"].is_string() || !kTypes.count(e["type"].get<std::string>())) {
            if (error)
                *error = where +
                         ": needs a number \"t\" and a \"type\" (press, move, release, back, "
                         "pause, resume, quit)";
            return false;
        }
        Event ev;
        ev.time = e["t"].get<double>();
        ev.type = e["type"].get<std::string>();
        // Either axis may be missing; its flag then stays false, and Apply keeps the last value
        // for it.
        for (const char* axis : {"x", "y"}) {
            if (!e.contains(axis)) continue;
            // The conversion fails for a non-number and for a number too large for a float; the
            // message adds the value only in the second case.
            if (!JsonToFloat(e[axis], axis[0] == 'x' ? ev.position.x : ev.position.y)) {
                if (error) {
                    *error = where + ": \"" + axis + "\" must be a number" +
                             (e[axis].is_number() ? " within the range of a float, got " +
                                                        e[axis].dump()
                                                  : "");
                }
                return false;
            }
            (axis[0] == 'x' ? ev.hasX : ev.hasY) = true;
        }
        if (e.contains("away")) {
            if (ev.type != "pause" || !e["away"].is_number() || e["away"].get<double>() < 0) {
                if (error) *error = where + ": \"away\" is the seconds a pause lasts, 0 or more";
                return false;
            }
            ev.away = e["away"].get<double>();
        }
        loaded.push_back(ev);
    }
    // One sort, not one insertion each: a reversed file of 200,000 events took minutes.
    // Stable, so events of one time keep their order and follow those already queued.
    events_.insert(events_.end(), std::make_move_iterator(loaded.begin()),
                   std::make_move_iterator(loaded.end()));
    // Sorting starts at next_, since moving an already played event would make next_ point at the
    // wrong one. A loaded event whose time has passed plays at the next Apply.
    std::stable_sort(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    return true;
}

void ScriptedInput::Add(Event event) {
    // Finds the first waiting event with a later time, so an event added at 2.0 goes behind those
    // already queued for 2.0, the same order a load gives.
    auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(),
                               event.time, [](double t, const Event& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

void ScriptedInput::Apply(double now, World& world) {
    // Everything due plays in one call: with now at 1.2, a press at 1.0 and a release at 1.1 both
    // go through. The small slack lets an event at 1.5 play when summed frame times come to
    // 1.4999999999.
    while (next_ < events_.size() && events_[next_].time <= now + 1e-9) {
        const Event& e = events_[next_++];
        // A press at (360, 640) followed by a move with only y = 700 moves to (360, 700). The
        // position is kept in layout units and converted anew for each event.
        last_ = {e.hasX ? e.position.x : last_.x, e.hasY ? e.position.y : last_.y};
        Vec2 p = Screen::FromReference(last_);
        if (e.type == "press") {
            Input::PressPointer(p);
        } else if (e.type == "move") {
            Input::MovePointer(p);
        } else if (e.type == "release") {
            Input::ReleasePointer(p);
        } else if (e.type == "back") {
            Input::PressBack();
        } else if (e.type == "pause") {
            world.NotifyPause(true);
            // The time spent away, as the wall clock sees it; game time stands still meanwhile.
            if (e.away > 0) LocalClock::Advance(TimeSpan::FromSeconds(e.away));
        } else if (e.type == "resume") {
            world.NotifyPause(false);
        } else if (e.type == "quit") {
            Application::Quit();
        }
    }
}

}  // namespace owie
