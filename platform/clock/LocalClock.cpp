/*
 * Answers time queries in UTC first and converts to local time last, so elapsed time is added to
 * an instant and not to a wall reading. A set clock is an immutable snapshot behind one mutex:
 * readers copy the shared pointer, while SetStart, Advance and UseSystemClock replace or drop it.
 * With no snapshot, the system clock answers.
 */
#include "platform/clock/LocalClock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/clock/DateFormat.h"
#include "platform/core/Log.h"

namespace owie {
namespace {

// The UTC instant and the game-clock reading that belong together; the current time is startUtc
// plus the seconds counted past gameSecondsAtStart.
struct SetTime {
    DateTime startUtc;
    std::function<double()> gameSeconds;
    double gameSecondsAtStart = 0.0;
};

struct ClockState {
    std::mutex mutex;
    // Shared so Now() can keep using it after another thread calls UseSystemClock().
    std::shared_ptr<const SetTime> setTime;
};

ClockState& State() {
    static ClockState state;
    return state;
}

const std::int64_t kUnixEpochTicks = DateTime::FromFields(1970, 1, 1)->Ticks();

// Whole seconds since 1970 and the ticks past them (0 to a second less a tick).
std::pair<std::time_t, std::int64_t> UnixSeconds(DateTime t) {
    std::int64_t ticks = t.Ticks() - kUnixEpochTicks;
    std::int64_t seconds = ticks / TimeSpan::TicksPerSecond;
    std::int64_t rest = ticks % TimeSpan::TicksPerSecond;
    // Division truncates toward zero, so times before 1970 need a borrow: one tick before the
    // epoch gives 0 and -1, which becomes second -1 with 9,999,999 ticks.
    if (rest < 0) {
        --seconds;
        rest += TimeSpan::TicksPerSecond;
    }
    return {static_cast<std::time_t>(seconds), rest};
}

DateTime FromUnixSeconds(std::time_t seconds, std::int64_t rest) {
    const auto ticks = static_cast<std::int64_t>(seconds) * TimeSpan::TicksPerSecond + rest;
    return DateTime::FromTicks(kUnixEpochTicks + ticks).value_or(DateTime::MaxValue());
}

DateTime SystemUtcNow() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<Ticks>(sinceEpoch).count();
    auto now = DateTime::FromTicks(kUnixEpochTicks + ticks);
    if (!now) {
        Log::Warning("LocalClock: the system time is outside the years 1 to 9999");
        return ticks < 0 ? DateTime::MinValue() : DateTime::MaxValue();
    }
    return *now;
}

}  // namespace

DateTime LocalClock::ToLocal(DateTime utc) {
    const auto [seconds, rest] = UnixSeconds(utc);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return utc;
    // A leap second (tm_sec 60) reads as the last ordinary second.
    const auto dateTime =
        DateTime::FromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, std::min(local.tm_sec, 59));
    // std::tm holds whole seconds only, so the fraction is added back here.
    return dateTime ? *dateTime + TimeSpan::FromTicks(rest) : utc;
}

DateTime LocalClock::ToUtc(DateTime local) {
    std::tm fields{};
    fields.tm_year = local.Year() - 1900;
    fields.tm_mon = local.Month() - 1;
    fields.tm_mday = local.Day();
    fields.tm_hour = local.Hour();
    fields.tm_min = local.Minute();
    fields.tm_sec = local.Second();
    // A negative value leaves it to the C library to work out whether summer time applies.
    fields.tm_isdst = -1;
    // -1 is also the valid result for the last second before 1970 UTC, so errno is cleared first
    // and only -1 with errno set counts as failure.
    errno = 0;
    const std::time_t seconds = std::mktime(&fields);
    if (seconds == static_cast<std::time_t>(-1) && errno != 0) return local;
    return FromUnixSeconds(seconds, local.Ticks() % TimeSpan::TicksPerSecond);
}

DateTime LocalClock::UtcNow() {
    std::shared_ptr<const SetTime> setTime;
    {
        // The lock covers only the pointer copy; gameSeconds runs after it is released, since a
        // callback that used the clock would otherwise lock the same mutex twice.
        std::lock_guard lock(State().mutex);
        setTime = State().setTime;
    }
    if (!setTime) return SystemUtcNow();
    // With 12.5 at the start and 72.5 now, 60 seconds have passed and the result is startUtc plus
    // one minute.
    const double elapsed = setTime->gameSeconds() - setTime->gameSecondsAtStart;
    return setTime->startUtc + TimeSpan::FromSeconds(elapsed);
}

DateTime LocalClock::Now() {
    return ToLocal(UtcNow());
}

void LocalClock::SetStart(DateTime start, std::function<double()> gameSeconds,
                          std::optional<double> atStart) {
    if (!gameSeconds) {
        Log::Warning("LocalClock: no game clock given; the set time stands still");
        gameSeconds = [] { return 0.0; };
        // Overrides any value passed in, so that elapsed time is 0 - 0 and the clock stays exactly
        // at the start.
        atStart = 0.0;
    }
    const double base = atStart ? *atStart : gameSeconds();
    auto setTime =
        std::make_shared<const SetTime>(SetTime{ToUtc(start), std::move(gameSeconds), base});
    std::lock_guard lock(State().mutex);
    State().setTime = std::move(setTime);
}

void LocalClock::Advance(TimeSpan span) {
    std::lock_guard lock(State().mutex);
    if (!State().setTime) return;
    // Another thread may still be reading the current snapshot without the lock, so a moved copy
    // replaces it. Holding the lock throughout keeps two concurrent advances from losing one.
    SetTime moved = *State().setTime;
    moved.startUtc += span;
    State().setTime = std::make_shared<const SetTime>(std::move(moved));
}

void LocalClock::UseSystemClock() {
    std::lock_guard lock(State().mutex);
    State().setTime.reset();
}

std::optional<DateTime> LocalClock::ParseCommandLine(std::string_view text) {
    // The pattern's separators come from the culture, so a fixed one keeps the accepted text
    // independent of the current culture.
    return ParseExact(text, "yyyy-MM-ddTHH:mm:ss", Culture::Invariant());
}

}  // namespace owie
