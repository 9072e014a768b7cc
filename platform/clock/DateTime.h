#pragma once

#include <compare>
#include <cstdint>
#include <optional>

#include "platform/clock/TimeSpan.h"

namespace owie {

enum class Weekday { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A local wall-clock date and time in 100-nanosecond ticks since 0001-01-01 00:00:00, proleptic
// Gregorian, years 1 to 9999. There is no time zone: it is whatever the device clock reads.
class DateTime {
public:
    // 0001-01-01 00:00:00.
    constexpr DateTime() = default;

    // Nullopt unless every field is in range (including the day of that month and year).
    static std::optional<DateTime> FromFields(int year, int month, int day, int hour = 0,
                                              int minute = 0, int second = 0, int millisecond = 0);
    static std::optional<DateTime> FromTicks(std::int64_t ticks);
    // Whole seconds since 0001-01-01 00:00:00; the counterpart of ToSeconds().
    static std::optional<DateTime> FromSeconds(std::int64_t seconds);

    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue();

    static bool IsLeapYear(int year);
    // 0 for a month outside 1..12.
    static int DaysInMonth(int year, int month);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    Weekday DayOfWeek() const;
    // 1 for the first of January.
    int DayOfYear() const;

    constexpr std::int64_t Ticks() const { return ticks_; }
    std::int64_t ToSeconds() const { return ticks_ / TimeSpan::TicksPerSecond; }
    DateTime Date() const;
    TimeSpan TimeOfDay() const;
    DateTime TruncatedToSeconds() const;

    // Spelled out: the defaulted form trips a false modernize-use-nullptr in clang-tidy.
    friend constexpr bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend constexpr std::strong_ordering operator<=>(DateTime a, DateTime b) {
        return a.ticks_ <=> b.ticks_;
    }

    friend TimeSpan operator-(DateTime a, DateTime b);
    // Results outside the supported years clamp to MinValue() or MaxValue().
    friend DateTime operator+(DateTime a, TimeSpan b);
    friend DateTime operator-(DateTime a, TimeSpan b);
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

private:
    constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}

    std::int64_t ticks_ = 0;
};

}  // namespace owie
