#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/clock/DateTime.h"

namespace owie {

// The game's one source of wall-clock time. It reads the system clock unless a start time was
// set (tests, the --now option), in which case that time runs on with the game clock. Local time
// is that of the zone the process runs in (TZ), summer time included; the same instants in UTC
// measure time away, so a trip across zones or a change of summer time moves no wait.
class LocalClock {
public:
    static DateTime Now();
    // Now() as UTC.
    static DateTime UtcNow();

    // From now on Now() is `start` (a local time of this zone) plus the game seconds elapsed
    // since this call, as real time passes: an hour past 01:30 on the night summer time starts
    // reads 03:30. gameSeconds is called on every Now(), outside any lock, so it may itself use
    // the clock. `atStart` is what it reads at `start`: by default what it reads now, but a
    // clock about to be restarted (a new world's) is given 0.
    static void SetStart(DateTime start, std::function<double()> gameSeconds,
                         std::optional<double> atStart = std::nullopt);
    static void UseSystemClock();
    // Moves a set clock on by `span`, as if that much time had passed outside the game (a
    // pause in a scripted run). The system clock moves by itself, so there it does nothing.
    static void Advance(TimeSpan span);

    // Between UTC and the local time of this zone. A local time that the zone skips (the hour
    // summer time starts) reads as the time it becomes; one it has twice (the hour summer time
    // ends) as the C library chooses. Outside what the system can convert, the time comes back
    // unchanged.
    static DateTime ToLocal(DateTime utc);
    static DateTime ToUtc(DateTime local);

    // "YYYY-MM-DDTHH:MM:SS", as given to --now.
    static std::optional<DateTime> ParseCommandLine(std::string_view text);
};

}  // namespace owie
