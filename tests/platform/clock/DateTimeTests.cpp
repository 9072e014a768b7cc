/*
 * Checks the tick arithmetic behind two types: TimeSpan, a signed number of ticks, and DateTime,
 * the ticks since 0001-01-01, with ten million ticks to the second. The span tests split values
 * into parts, convert from doubles and push against the int64 limits. The date tests check field
 * validation, walk the whole calendar and then try arithmetic at its edges. Limits are met in two
 * ways: arithmetic clamps to the nearest end, while DateTime's FromFields, FromTicks and
 * FromSeconds return nullopt for what they cannot represent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/clock/DateTime.h"
#include "platform/clock/TimeSpan.h"
#include "tests/platform/clock/ClockTestSupport.h"

namespace owie {
namespace {

using test::At;

constexpr std::int64_t kDay = TimeSpan::TicksPerDay;
constexpr std::int64_t kHour = TimeSpan::TicksPerHour;
constexpr std::int64_t kMinute = TimeSpan::TicksPerMinute;
constexpr std::int64_t kSecond = TimeSpan::TicksPerSecond;

// Each part carries the sign of the whole, so minus five and a half hours is -5 and -30, not -6
// and 30. The text has one leading minus, shows days only when there are some, and shows a
// fraction only when it is not zero, then with seven digits.
TEST(ClockTimeSpan, ComponentsAndTextTruncateTowardZero) {
    struct Case {
        std::int64_t ticks;
        int days, hours, minutes, seconds, milliseconds;
        const char* text;
    };
    // The int64 minimum has no positive counterpart, so code that negates the value before
    // splitting it would overflow on the last row. Its fraction ends in 8 where the maximum ends
    // in 7.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, "00:00:00"},
        {kDay + 2 * kHour + 3 * kMinute + 4 * kSecond, 1, 2, 3, 4, 0, "1.02:03:04"},
        {-(5 * kHour + 30 * kMinute), 0, -5, -30, 0, 0, "-05:30:00"},
        {-(kDay + 5 * kHour), -1, -5, 0, 0, 0, "-1.05:00:00"},
        {15 * kSecond / 10, 0, 0, 0, 1, 500, "00:00:01.5000000"},
        {-1, 0, 0, 0, 0, 0, "-00:00:00.0000001"},
        {kDay - 1, 0, 23, 59, 59, 999, "23:59:59.9999999"},
        {400 * kDay, 400, 0, 0, 0, 0, "400.00:00:00"},
        {std::numeric_limits<std::int64_t>::max(), 10675199, 2, 48, 5, 477,
         "10675199.02:48:05.4775807"},
        {std::numeric_limits<std::int64_t>::min(), -10675199, -2, -48, -5, -477,
         "-10675199.02:48:05.4775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TimeSpan span = TimeSpan::FromTicks(c.ticks);
        EXPECT_EQ(span.Days(), c.days);
        EXPECT_EQ(span.Hours(), c.hours);
        EXPECT_EQ(span.Minutes(), c.minutes);
        EXPECT_EQ(span.Seconds(), c.seconds);
        EXPECT_EQ(span.Milliseconds(), c.milliseconds);
        EXPECT_EQ(span.ToString(), c.text);
    }
}

TEST(ClockTimeSpan, ConversionsRoundToTicksAndSaturate) {
    EXPECT_EQ(TimeSpan::FromSeconds(90.5).Ticks(), 905 * kSecond / 10);
    EXPECT_EQ(TimeSpan::FromMinutes(1.5), TimeSpan::FromSeconds(90));
    EXPECT_EQ(TimeSpan::FromHours(-2), -TimeSpan::FromMinutes(120));
    EXPECT_EQ(TimeSpan::FromDays(1).Ticks(), kDay);
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.25).Ticks(), 2500);
    EXPECT_DOUBLE_EQ(TimeSpan::FromTicks(-15 * kSecond / 10).TotalSeconds(), -1.5);
    // C++ leaves the conversion of NaN or an out-of-range double to an integer undefined, so both
    // need handling before the cast: NaN becomes zero and huge values become the limits.
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan());
    EXPECT_EQ(TimeSpan::FromSeconds(1e300).Ticks(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(TimeSpan::FromSeconds(-1e300).Ticks(), std::numeric_limits<std::int64_t>::min());
}

TEST(ClockTimeSpan, ArithmeticSaturatesAtTheLimits) {
    const TimeSpan max = TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::max());
    const TimeSpan min = TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::min());
    const TimeSpan tick = TimeSpan::FromTicks(1);
    EXPECT_EQ(TimeSpan::FromSeconds(5) + TimeSpan::FromSeconds(-7), TimeSpan::FromSeconds(-2));
    EXPECT_EQ(TimeSpan::FromSeconds(5) - TimeSpan::FromSeconds(7), TimeSpan::FromSeconds(-2));
    EXPECT_EQ(max + tick, max);
    EXPECT_EQ(min - tick, min);
    EXPECT_EQ(min + (-tick), min);
    EXPECT_EQ(max - (-tick), max);
    // The size of min is one tick more than max, so negation clamps and loses that tick.
    EXPECT_EQ(-min, max);
    EXPECT_LT(min, TimeSpan());
}

// Each rejected row has one bad field, so a missing range check shows up by itself. 1900 divides
// by 100 but not by 400 and has no 29 February; 2000 divides by 400 and has one.
TEST(ClockDateTime, FromFieldsAcceptsOnlyRealDates) {
    struct Case {
        int year, month, day, hour, minute, second, millisecond;
        bool valid;
    };
    const Case cases[] = {
        {2024, 2, 29, 0, 0, 0, 0, true},       {2023, 2, 29, 0, 0, 0, 0, false},
        {1900, 2, 29, 0, 0, 0, 0, false},      {2000, 2, 29, 0, 0, 0, 0, true},
        {2024, 4, 30, 0, 0, 0, 0, true},       {2024, 4, 31, 0, 0, 0, 0, false},
        {2024, 12, 31, 23, 59, 59, 999, true}, {2024, 13, 1, 0, 0, 0, 0, false},
        {2024, 0, 1, 0, 0, 0, 0, false},       {2024, 1, 0, 0, 0, 0, 0, false},
        {1, 1, 1, 0, 0, 0, 0, true},           {0, 12, 31, 0, 0, 0, 0, false},
        {9999, 12, 31, 0, 0, 0, 0, true},      {10000, 1, 1, 0, 0, 0, 0, false},
        {2024, 1, 1, 24, 0, 0, 0, false},      {2024, 1, 1, 0, 60, 0, 0, false},
        {2024, 1, 1, 0, 0, 60, 0, false},      {2024, 1, 1, 0, 0, 0, 1000, false},
        {2024, 1, 1, -1, 0, 0, 0, false},      {2024, 1, 1, 0, 0, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour << ':' << c.minute
                     << ':' << c.second << '.' << c.millisecond);
        const auto dt =
            DateTime::FromFields(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
        ASSERT_EQ(dt.has_value(), c.valid);
        if (!dt) continue;
        EXPECT_EQ(dt->Year(), c.year);
        EXPECT_EQ(dt->Month(), c.month);
        EXPECT_EQ(dt->Day(), c.day);
        EXPECT_EQ(dt->Hour(), c.hour);
        EXPECT_EQ(dt->Minute(), c.minute);
        EXPECT_EQ(dt->Second(), c.second);
        EXPECT_EQ(dt->Millisecond(), c.millisecond);
    }
}

// Walks every day of the calendar, counting days, months and weekdays by hand, so the date
// arithmetic is checked against something that shares none of its code.
TEST(ClockDateTime, EveryDayFollowsTheCalendar) {
    int year = 1, month = 1, day = 1, dayOfYear = 1;
    int weekday = static_cast<int>(Weekday::Monday);  // 0001-01-01.
    const std::int64_t lastDay = DateTime::MaxValue().Ticks() / kDay;
    for (std::int64_t n = 0; n <= lastDay; ++n) {
        // Uses 13:00 and not midnight, so the date getters also have to ignore a time of day.
        const DateTime dt = DateTime::FromTicks(n * kDay + 13 * kHour).value();
        const bool same = dt.Year() == year && dt.Month() == month && dt.Day() == day &&
                          dt.DayOfYear() == dayOfYear &&
                          static_cast<int>(dt.DayOfWeek()) == weekday;
        // Stops at the first mismatch, since one wrong step could otherwise be reported for
        // millions of later days.
        ASSERT_TRUE(same) << "day " << n << ": expected " << year << '-' << month << '-' << day
                          << ", got " << testing::PrintToString(dt);
        ASSERT_EQ(DateTime::FromFields(year, month, day, 13), dt);
        weekday = (weekday + 1) % 7;
        ++dayOfYear;
        if (++day > DateTime::DaysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                dayOfYear = 1;
                ++year;
            }
        }
    }
    // The step after 9999-12-31 has already carried the counters into the next year, so another
    // value means the walk ended on a different day.
    EXPECT_EQ(year, 10000);
}

TEST(ClockDateTime, KnownAnchors) {
    // The .NET tick count of the Unix epoch; saved data may be compared against it.
    EXPECT_EQ(At(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
    EXPECT_EQ(At(2024, 1, 1).DayOfWeek(), Weekday::Monday);
    EXPECT_EQ(At(2000, 2, 29).DayOfWeek(), Weekday::Tuesday);
    EXPECT_EQ(At(9999, 12, 31).DayOfWeek(), Weekday::Friday);
    EXPECT_EQ(At(2024, 12, 31).DayOfYear(), 366);
    // A millisecond holds 10,000 ticks, so 9999 more reach the last tick before the year 10000.
    EXPECT_EQ(DateTime::MaxValue(), At(9999, 12, 31, 23, 59, 59, 999) + TimeSpan::FromTicks(9999));
}

TEST(ClockDateTime, TimeOfDayDateAndTruncation) {
    // 876 ms is 8,760,000 ticks; with 5432 more the fraction becomes .8765432, which uses all
    // seven digits.
    const DateTime dt = At(2024, 4, 25, 13, 5, 9, 876) + TimeSpan::FromTicks(5432);
    EXPECT_EQ(dt.Date(), At(2024, 4, 25));
    EXPECT_EQ(dt.TimeOfDay(), dt - At(2024, 4, 25));
    EXPECT_EQ(dt.TimeOfDay().ToString(), "13:05:09.8765432");
    EXPECT_EQ(dt.TruncatedToSeconds(), At(2024, 4, 25, 13, 5, 9));
    EXPECT_EQ(dt.Millisecond(), 876);
}

TEST(ClockDateTime, ArithmeticCrossesMonthsYearsAndLeapDays) {
    EXPECT_EQ(At(2024, 3, 1) - At(2024, 2, 28), TimeSpan::FromDays(2));
    EXPECT_EQ(At(2023, 3, 1) - At(2023, 2, 28), TimeSpan::FromDays(1));
    EXPECT_EQ(At(2023, 1, 1) - At(2024, 1, 1), TimeSpan::FromDays(-365));
    EXPECT_EQ(At(2023, 12, 31, 23, 30) + TimeSpan::FromHours(1), At(2024, 1, 1, 0, 30));
    EXPECT_EQ(At(2024, 3, 1, 0, 0, 10) - TimeSpan::FromSeconds(20), At(2024, 2, 29, 23, 59, 50));
    // From 31 January, 29 days lead to the leap day and 30 to 1 March. Going back 366 days crosses
    // that leap day again and lands on 1 March 2023.
    DateTime moving = At(2024, 1, 31);
    moving += TimeSpan::FromDays(30);
    EXPECT_EQ(moving, At(2024, 3, 1));
    moving -= TimeSpan::FromDays(366);
    EXPECT_EQ(moving, At(2023, 3, 1));
    EXPECT_LT(At(2024, 1, 1), At(2024, 1, 1) + TimeSpan::FromTicks(1));
}

TEST(ClockDateTime, ArithmeticClampsToTheSupportedYears) {
    const TimeSpan huge = TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::max());
    const TimeSpan hugeNegative = TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(DateTime::MaxValue() + TimeSpan::FromTicks(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue() - TimeSpan::FromTicks(1), DateTime::MinValue());
    EXPECT_EQ(At(2024, 1, 1) + huge, DateTime::MaxValue());
    EXPECT_EQ(At(2024, 1, 1) + hugeNegative, DateTime::MinValue());
    EXPECT_EQ(At(2024, 1, 1) - huge, DateTime::MinValue());
    // Negating the int64 minimum does not fit in int64, so this subtraction cannot be done as a
    // plain negation and addition.
    EXPECT_EQ(At(2024, 1, 1) - hugeNegative, DateTime::MaxValue());
    // The whole calendar is about 3.2e18 ticks and int64 reaches 9.2e18, so the difference of two
    // dates is exact and needs no clamping.
    EXPECT_EQ(DateTime::MinValue() - DateTime::MaxValue(),
              -TimeSpan::FromTicks(DateTime::MaxValue().Ticks()));
}

TEST(ClockDateTime, SecondsAndTicksRoundTripWithinRange) {
    const DateTime dt = At(2024, 4, 25, 13, 5, 9, 500);
    EXPECT_EQ(DateTime::FromSeconds(dt.ToSeconds()), dt.TruncatedToSeconds());
    EXPECT_EQ(DateTime::FromTicks(dt.Ticks()), dt);
    EXPECT_EQ(DateTime::FromSeconds(DateTime::MaxValue().ToSeconds()),
              DateTime::MaxValue().TruncatedToSeconds());
    EXPECT_EQ(DateTime::FromSeconds(DateTime::MaxValue().ToSeconds() + 1), std::nullopt);
    EXPECT_EQ(DateTime::FromSeconds(-1), std::nullopt);
    EXPECT_EQ(DateTime::FromTicks(-1), std::nullopt);
    EXPECT_EQ(DateTime::FromTicks(DateTime::MaxValue().Ticks() + 1), std::nullopt);
    // Multiplying this by ten million would overflow, so the range has to be checked before the
    // seconds are turned into ticks.
    EXPECT_EQ(DateTime::FromSeconds(std::numeric_limits<std::int64_t>::max()), std::nullopt);
}

}  // namespace
}  // namespace owie
