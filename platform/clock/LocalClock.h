#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/clock/DateTime.h"

namespace owie {

// The game's one source of wall-clock time. It reads the system clock in local time unless a
// start time was set (tests, the --now option), in which case that time runs on with the game
// clock.
class LocalClock {
public:
    static DateTime Now();

    // From now on Now() is start plus the game seconds elapsed since this call. gameSeconds is
    // called on every Now(), outside any lock, so it may itself use the clock.
    static void SetStart(DateTime start, std::function<double()> gameSeconds);
    static void UseSystemClock();
    // Moves a set clock on by `span`, as if that much time had passed outside the game (a
    // pause in a scripted run). The system clock moves by itself, so there it does nothing.
    static void Advance(TimeSpan span);

    // "YYYY-MM-DDTHH:MM:SS", as given to --now.
    static std::optional<DateTime> ParseCommandLine(std::string_view text);
};

}  // namespace owie
