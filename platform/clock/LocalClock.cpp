#include "platform/clock/LocalClock.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>

#include "platform/clock/DateFormat.h"
#include "platform/core/Log.h"

namespace owie {
namespace {

struct SetTime {
    DateTime start;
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

DateTime SystemNow() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto wholeSeconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const auto seconds = static_cast<std::time_t>(wholeSeconds.count());
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        Log::Warning("LocalClock: the system time cannot be read as local time");
        return DateTime();
    }
    // A leap second (tm_sec 60) reads as the last ordinary second.
    const auto dateTime =
        DateTime::FromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, std::min(local.tm_sec, 59));
    if (!dateTime) {
        Log::Warning("LocalClock: the system time is outside the years 1 to 9999");
        return local.tm_year < 0 ? DateTime::MinValue() : DateTime::MaxValue();
    }
    return *dateTime + TimeSpan::FromTicks(
                           std::chrono::duration_cast<Ticks>(sinceEpoch - wholeSeconds).count());
}

}  // namespace

DateTime LocalClock::Now() {
    std::shared_ptr<const SetTime> setTime;
    {
        std::lock_guard lock(State().mutex);
        setTime = State().setTime;
    }
    if (!setTime) return SystemNow();
    const double elapsed = setTime->gameSeconds() - setTime->gameSecondsAtStart;
    return setTime->start + TimeSpan::FromSeconds(elapsed);
}

void LocalClock::SetStart(DateTime start, std::function<double()> gameSeconds) {
    if (!gameSeconds) {
        Log::Warning("LocalClock: no game clock given; the set time stands still");
        gameSeconds = [] { return 0.0; };
    }
    const double atStart = gameSeconds();
    auto setTime = std::make_shared<const SetTime>(SetTime{start, std::move(gameSeconds), atStart});
    std::lock_guard lock(State().mutex);
    State().setTime = std::move(setTime);
}

void LocalClock::Advance(TimeSpan span) {
    std::lock_guard lock(State().mutex);
    if (!State().setTime) return;
    SetTime moved = *State().setTime;
    moved.start += span;
    State().setTime = std::make_shared<const SetTime>(std::move(moved));
}

void LocalClock::UseSystemClock() {
    std::lock_guard lock(State().mutex);
    State().setTime.reset();
}

std::optional<DateTime> LocalClock::ParseCommandLine(std::string_view text) {
    return ParseExact(text, "yyyy-MM-ddTHH:mm:ss", Culture::Invariant());
}

}  // namespace owie
