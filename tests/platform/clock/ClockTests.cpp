/*
 * Checks LocalClock in both of its modes: reading the system's local time, and running on from a
 * set time as a supplied game clock advances. Tests move the game clock by hand, so elapsed time
 * is exact and nothing has to sleep. The clock's state is static and outlives a test, so the
 * fixture returns to the system clock after each one. Zone conversions run under ScopedZone, which
 * changes TZ for one scope.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <optional>

#include "platform/clock/LocalClock.h"
#include "platform/core/Log.h"
#include "tests/platform/clock/ClockTestSupport.h"

namespace owie {
namespace {

using test::At;
using test::ScopedZone;

class LocalClockTest : public testing::Test {
protected:
    // A clock set by a test reads gameSeconds_ through this fixture, so it must be out of use
    // before the fixture is destroyed.
    void TearDown() override { LocalClock::UseSystemClock(); }

    // Starts away from zero, so a clock that added the raw reading instead of the difference since
    // SetStart would be 100 s off.
    double gameSeconds_ = 100.0;
    std::function<double()> GameClock() {
        return [this] { return gameSeconds_; };
    }
};

TEST_F(LocalClockTest, SetTimeRunsOnWithTheGameClock) {
    LocalClock::SetStart(At(2024, 12, 31, 23, 59, 30), GameClock());
    EXPECT_EQ(LocalClock::Now(), At(2024, 12, 31, 23, 59, 30));
    // 23:59:30 plus 45.25 s passes midnight and the year's end, giving 00:00:15.250.
    gameSeconds_ += 45.25;
    EXPECT_EQ(LocalClock::Now(), At(2025, 1, 1, 0, 0, 15, 250));
    gameSeconds_ += 86400;
    EXPECT_EQ(LocalClock::Now(), At(2025, 1, 2, 0, 0, 15, 250));
}

TEST_F(LocalClockTest, SettingAgainRestartsFromTheNewTime) {
    LocalClock::SetStart(At(2024, 1, 1), GameClock());
    // The game clock reads 160 at the second start; these 60 s must not be added to 08:00.
    gameSeconds_ += 60;
    LocalClock::SetStart(At(2030, 6, 1, 8), GameClock());
    EXPECT_EQ(LocalClock::Now(), At(2030, 6, 1, 8));
    gameSeconds_ += 1.5;
    EXPECT_EQ(LocalClock::Now(), At(2030, 6, 1, 8, 0, 1, 500));
}

TEST_F(LocalClockTest, MissingGameClockFreezesTheSetTimeWithAWarning) {
    LogCapture log;
    LocalClock::SetStart(At(2024, 5, 1, 9), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(LocalClock::Now(), At(2024, 5, 1, 9));
}

// Brackets Now() between two readings of the C library's local time.
TEST_F(LocalClockTest, SystemClockReadsLocalTime) {
    const auto localNow = [] {
        const std::time_t seconds = std::time(nullptr);
        std::tm local{};
        localtime_r(&seconds, &local);
        return At(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
    };
    // A set time is put in first, to show that UseSystemClock really leaves it.
    LocalClock::SetStart(At(2000, 1, 1), GameClock());
    LocalClock::UseSystemClock();
    const DateTime before = localNow();
    const DateTime now = LocalClock::Now();
    const DateTime after = localNow();
    // The C library readings hold whole seconds, so Now() is cut to match: 12:00:05.7 would
    // otherwise lie after a closing reading of 12:00:05.
    EXPECT_LE(before, now.TruncatedToSeconds());
    EXPECT_LE(now.TruncatedToSeconds(), after);
}

TEST(LocalClockZones, LocalTimeAndUtcOfEachZoneInWinterAndSummer) {
    // Tokyo is nine hours ahead, so 02:00 on 1 January is 17:00 UTC in the previous year.
    const struct {
        const char* zone;
        DateTime local, utc;
    } cases[] = {
        {"Europe/Berlin", At(2026, 1, 15, 12), At(2026, 1, 15, 11)},
        {"Europe/Berlin", At(2026, 7, 15, 12), At(2026, 7, 15, 10)},
        {"America/New_York", At(2026, 1, 15, 12), At(2026, 1, 15, 17)},
        {"America/New_York", At(2026, 7, 15, 12), At(2026, 7, 15, 16)},
        {"Asia/Tokyo", At(2026, 7, 15, 12, 0, 0, 250), At(2026, 7, 15, 3, 0, 0, 250)},
        {"Asia/Tokyo", At(2026, 1, 1, 2), At(2025, 12, 31, 17)},
        {"UTC", At(2026, 3, 29, 2, 30), At(2026, 3, 29, 2, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        ScopedZone zone(c.zone);
        EXPECT_EQ(LocalClock::ToUtc(c.local), c.utc);
        EXPECT_EQ(LocalClock::ToLocal(c.utc), c.local);
    }
}

// A set time runs on in real seconds: the local clock jumps at a summer-time change, and the
// UTC instants still lie exactly the game time apart.
TEST_F(LocalClockTest, ASetTimeRunsOnInRealTimeAcrossSummerTimeChanges) {
    ScopedZone zone("Europe/Berlin");
    // Berlin skips 02:00 to 03:00 in March, so 01:30 plus an hour reads 03:30. In October that
    // hour repeats, so 01:30 plus two hours reads 02:30.
    const struct {
        DateTime start;
        double seconds;
        DateTime local;
    } cases[] = {
        {At(2026, 3, 29, 1, 30), 3600, At(2026, 3, 29, 3, 30)},
        {At(2026, 10, 25, 1, 30), 7200, At(2026, 10, 25, 2, 30)},
        {At(2026, 10, 24, 12), 86400, At(2026, 10, 25, 11)},
    };
    for (const auto& c : cases) {
        LocalClock::SetStart(c.start, GameClock());
        EXPECT_EQ(LocalClock::Now(), c.start);
        const DateTime startUtc = LocalClock::UtcNow();
        gameSeconds_ += c.seconds;
        EXPECT_EQ(LocalClock::Now(), c.local);
        // The October 02:30 occurs twice; taking the first would give 3600 s here instead of 7200.
        EXPECT_EQ(LocalClock::UtcNow() - startUtc, TimeSpan::FromSeconds(c.seconds));
    }
}

TEST(LocalClockCommandLine, ReadsIsoDateAndTime) {
    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    };
    // Surrounding spaces are accepted, but each field needs its full width, the T and the seconds
    // are required, and the day must exist.
    const Case cases[] = {
        {"2024-04-25T13:05:09", At(2024, 4, 25, 13, 5, 9)},
        {" 2024-02-29T00:00:00 ", At(2024, 2, 29)},
        {"0001-01-01T00:00:00", At(1, 1, 1)},
        {"2023-02-29T00:00:00", std::nullopt},
        {"2024-4-25T13:05:09", std::nullopt},
        {"2024-04-25 13:05:09", std::nullopt},
        {"2024-04-25T13:05", std::nullopt},
        {"2024-04-25", std::nullopt},
        {"now", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LocalClock::ParseCommandLine(c.text), c.expected);
    }
}

}  // namespace
}  // namespace owie
