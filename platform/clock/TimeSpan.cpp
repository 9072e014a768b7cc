/*
 * Builds spans from floating-point amounts and takes them apart again as components or text. The
 * From functions pass through one helper, so they round and clamp alike. Components and text come
 * from integer division of the tick count, so they add no rounding error. The binary operators
 * detect overflow with compiler builtins and pick the limit from the sign of the right operand.
 */
#include "platform/clock/TimeSpan.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace owie {
namespace {

constexpr std::int64_t kMaxTicks = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinTicks = std::numeric_limits<std::int64_t>::min();

TimeSpan FromUnits(double value, double ticksPerUnit) {
    double ticks = std::round(value * ticksPerUnit);
    // This test must come first: NaN fails both comparisons below, and casting it to an integer is
    // undefined.
    if (std::isnan(ticks)) return TimeSpan();
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (ticks >= kLimit) return TimeSpan::FromTicks(kMaxTicks);
    // Strictly less, because -2^63 itself fits the tick type.
    if (ticks < -kLimit) return TimeSpan::FromTicks(kMinTicks);
    return TimeSpan::FromTicks(static_cast<std::int64_t>(ticks));
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return FromUnits(milliseconds, static_cast<double>(TicksPerMillisecond));
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return FromUnits(seconds, static_cast<double>(TicksPerSecond));
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return FromUnits(minutes, static_cast<double>(TicksPerMinute));
}
TimeSpan TimeSpan::FromHours(double hours) {
    return FromUnits(hours, static_cast<double>(TicksPerHour));
}
TimeSpan TimeSpan::FromDays(double days) {
    return FromUnits(days, static_cast<double>(TicksPerDay));
}

double TimeSpan::TotalSeconds() const {
    return static_cast<double>(ticks_) / static_cast<double>(TicksPerSecond);
}

int TimeSpan::Days() const {
    return static_cast<int>(ticks_ / TicksPerDay);
}
int TimeSpan::Hours() const {
    // The remainder keeps the sign of the span: -90 minutes gives -1 here and -30 from Minutes().
    return static_cast<int>(ticks_ / TicksPerHour % 24);
}
int TimeSpan::Minutes() const {
    return static_cast<int>(ticks_ / TicksPerMinute % 60);
}
int TimeSpan::Seconds() const {
    return static_cast<int>(ticks_ / TicksPerSecond % 60);
}
int TimeSpan::Milliseconds() const {
    return static_cast<int>(ticks_ / TicksPerMillisecond % 1000);
}

std::string TimeSpan::ToString() const {
    // Split before negating so the most negative span does not overflow.
    std::int64_t days = ticks_ / TicksPerDay;
    std::int64_t rest = ticks_ % TicksPerDay;
    if (ticks_ < 0) {
        days = -days;
        rest = -rest;
    }
    const auto hours = static_cast<int>(rest / TicksPerHour);
    const auto minutes = static_cast<int>(rest / TicksPerMinute % 60);
    const auto seconds = static_cast<int>(rest / TicksPerSecond % 60);
    // A second holds ten million ticks, hence seven padded digits: half a second prints as
    // ".5000000".
    const auto fraction = static_cast<int>(rest % TicksPerSecond);

    char buffer[48];
    int length = 0;
    auto append = [&](const char* format, auto value) {
        length += std::snprintf(buffer + length, sizeof buffer - static_cast<std::size_t>(length),
                                format, value);
    };
    // The parts are positive by now, so the sign is written once: -36 hours becomes "-1.12:00:00".
    if (ticks_ < 0) append("%s", "-");
    if (days != 0) append("%lld.", static_cast<long long>(days));
    append("%02d", hours);
    append(":%02d", minutes);
    append(":%02d", seconds);
    if (fraction != 0) append(".%07d", fraction);
    return std::string(buffer, static_cast<std::size_t>(length));
}

TimeSpan operator+(TimeSpan a, TimeSpan b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a.ticks_, b.ticks_, &sum)) {
        // A sum overflows only when both operands have the same sign, so b alone tells which limit
        // was passed.
        return TimeSpan(b.ticks_ > 0 ? kMaxTicks : kMinTicks);
    }
    return TimeSpan(sum);
}

TimeSpan operator-(TimeSpan a, TimeSpan b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a.ticks_, b.ticks_, &difference)) {
        // A difference overflows only when the signs differ, so a negative b means the result was
        // too large.
        return TimeSpan(b.ticks_ < 0 ? kMaxTicks : kMinTicks);
    }
    return TimeSpan(difference);
}

TimeSpan operator-(TimeSpan a) {
    // Going through subtraction lets the most negative span saturate to the largest one.
    return TimeSpan() - a;
}

}  // namespace owie
