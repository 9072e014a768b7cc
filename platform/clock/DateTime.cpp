/*
 * Converts between a tick count and calendar fields. A DateTime holds only its ticks: the date
 * getters go through Civil() and the time getters through TimeOfDay(), while FromFields() checks
 * its input and goes the other way with DaysFromCivil(). The factories and the + and - operators
 * keep the count within 0 and kMaxTicks, and the divisions and remainders rely on it not being
 * negative.
 */
#include "platform/clock/DateTime.h"

namespace owie {
namespace {

struct CivilDate {
    int year;
    int month;
    int day;
};

// Day counts relative to 1970-01-01 (the well-known era-based algorithm); valid far beyond the
// range we use, with no tables.
std::int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    // Integer division rounds toward zero, so negative years are shifted by 399 first to round
    // down.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    // Month lengths from March repeat every 153 days in five months. For 1 April, (153 * 1 + 2) /
    // 5 = 31, the days of March.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 146097 is the number of days in 400 years, and 719468 the days from 0000-03-01 to
    // 1970-01-01.
    return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365; without that, days late in the cycle would
    // spill into the following year.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const auto day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const auto month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    const auto year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kDaysToUnixEpoch = 719162;
// 9999-12-31 23:59:59.9999999.
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

std::int64_t DayNumber(std::int64_t ticks) {
    return ticks / TimeSpan::TicksPerDay;
}

CivilDate Civil(std::int64_t ticks) {
    // Ticks count from year 1 but CivilFromDays() from 1970, hence the shift.
    return CivilFromDays(DayNumber(ticks) - kDaysToUnixEpoch);
}

}  // namespace

std::optional<DateTime> DateTime::FromFields(int year, int month, int day, int hour, int minute,
                                             int second, int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    if (millisecond < 0 || millisecond > 999) return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, month, day) + kDaysToUnixEpoch;
    // All in 64 bits. The largest result is 315537897599 seconds, which still fits after
    // conversion to ticks.
    const std::int64_t seconds = (days * 24 + hour) * 3600 + std::int64_t{minute} * 60 + second;
    return DateTime(seconds * TimeSpan::TicksPerSecond +
                    millisecond * TimeSpan::TicksPerMillisecond);
}

std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks) {
    if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
    return DateTime(ticks);
}

std::optional<DateTime> DateTime::FromSeconds(std::int64_t seconds) {
    // The limit is divided rather than the input multiplied, so a huge argument is refused before
    // it can overflow.
    if (seconds < 0 || seconds > kMaxTicks / TimeSpan::TicksPerSecond) return std::nullopt;
    return DateTime(seconds * TimeSpan::TicksPerSecond);
}

DateTime DateTime::MaxValue() {
    return DateTime(kMaxTicks);
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DateTime::Year() const {
    return Civil(ticks_).year;
}
int DateTime::Month() const {
    return Civil(ticks_).month;
}
int DateTime::Day() const {
    return Civil(ticks_).day;
}
int DateTime::Hour() const {
    return TimeOfDay().Hours();
}
int DateTime::Minute() const {
    return TimeOfDay().Minutes();
}
int DateTime::Second() const {
    return TimeOfDay().Seconds();
}
int DateTime::Millisecond() const {
    return TimeOfDay().Milliseconds();
}

// Day 0 gives (0 + 1) % 7 = 1, which is Monday because Weekday starts at Sunday.
Weekday DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Weekday>((DayNumber(ticks_) + 1) % 7);
}

int DateTime::DayOfYear() const {
    const CivilDate date = Civil(ticks_);
    // Both day counts are relative to 1970, so their difference is the number of days since 1
    // January.
    return static_cast<int>(DayNumber(ticks_) - kDaysToUnixEpoch - DaysFromCivil(date.year, 1, 1)) +
           1;
}

DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay);
}

TimeSpan DateTime::TimeOfDay() const {
    return TimeSpan::FromTicks(ticks_ % TimeSpan::TicksPerDay);
}

DateTime DateTime::TruncatedToSeconds() const {
    return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerSecond);
}

TimeSpan operator-(DateTime a, DateTime b) {
    // Both counts lie between 0 and kMaxTicks, so the difference fits; it is negative when a is
    // earlier.
    return TimeSpan::FromTicks(a.ticks_ - b.ticks_);
}

DateTime operator+(DateTime a, TimeSpan b) {
    // The limits are worked out from a.ticks_ alone, so no step here can overflow.
    if (b.Ticks() > kMaxTicks - a.ticks_) return DateTime::MaxValue();
    if (b.Ticks() < -a.ticks_) return DateTime::MinValue();
    return DateTime(a.ticks_ + b.Ticks());
}

DateTime operator-(DateTime a, TimeSpan b) {
    // Worked out directly instead of adding the negated span, because negating the smallest 64-bit
    // value would overflow.
    if (b.Ticks() < a.ticks_ - kMaxTicks) return DateTime::MaxValue();
    if (b.Ticks() > a.ticks_) return DateTime::MinValue();
    return DateTime(a.ticks_ - b.Ticks());
}

}  // namespace owie
