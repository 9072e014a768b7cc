#include <gtest/gtest.h>

#include <string>

#include "game/Scripts/TemplateScripts/DailyRewards.h"
#include "game/Scripts/Timer/RacunanjeVremena.h"
#include "platform/clock/DateFormat.h"
#include "platform/core/Log.h"
#include "tests/e2e/selection/SelectionSession.h"
#include "tests/platform/clock/ClockTestSupport.h"

namespace game {
namespace {

using owie::test::ScopedZone;
using T = RacunanjeVremena;

// A family's device, left in one place and opened again in another: the real game quits with
// the local time and zone of the first, and starts with those of the second.
class TimeZoneTest : public test::SelectionSession {
protected:
    void QuitIn(const char* zone, const std::string& local, const std::string& culture) {
        ScopedZone z(zone);
        Start(local, culture);
        Quit();
    }
    bool RewardShown() {
        EXPECT_TRUE(RunUntilScene("MainScene"));
        Seconds(1);
        return Find("Canvas/DailyRewardHolder/DailyReward/AnimationHolder") != nullptr;
    }
};

// Time away is the real time between leaving and coming back, whatever the zones and summer
// time, and the daily reward counts days as the zone of the return does.
TEST_F(TimeZoneTest, TimeAwayIsTheRealTimeBetweenTheTwoWhateverTheZones) {
    const struct {
        const char *quitZone, *quitAt, *startZone, *startAt;
        int32_t away;
        const char* logged;
        bool reward;
    } cases[] = {
        // 19:00 UTC, then 20:00 UTC. Read as local times these were -5 h and +9 h apart.
        {"Europe/Berlin", "2026-03-04T20:00:00", "America/New_York", "2026-03-04T15:00:00", 3600,
         "01:00:00", false},
        {"Europe/Berlin", "2026-03-04T20:00:00", "Asia/Tokyo", "2026-03-05T05:00:00", 3600,
         "01:00:00", false},
        {"Europe/Berlin", "2026-03-04T20:00:00", "Asia/Tokyo", "2026-03-06T05:00:00", 90000,
         "1.01:00:00", true},
        {"America/New_York", "2026-03-04T20:00:00", "Europe/Berlin", "2026-03-05T03:00:00", 3600,
         "01:00:00", false},
        {"Asia/Tokyo", "2026-03-05T09:00:00", "Europe/Berlin", "2026-03-05T03:00:00", 7200,
         "02:00:00", false},
        // Over the nights summer time starts and ends: three and four real hours.
        {"Europe/Berlin", "2026-03-28T23:30:00", "Europe/Berlin", "2026-03-29T03:30:00", 10800,
         "03:00:00", true},
        {"America/New_York", "2026-11-01T00:30:00", "America/New_York", "2026-11-01T03:30:00",
         14400, "04:00:00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.quitZone) + " " + c.quitAt + " to " + c.startZone + " " +
                     c.startAt);
        std::filesystem::remove(prefs);
        QuitIn(c.quitZone, c.quitAt, "en-GB");
        ScopedZone z(c.startZone);
        owie::LogCapture log;
        Start(c.startAt, "en-GB");
        EXPECT_TRUE(log.Contains(std::string("Duration: ") + c.logged)) << log.Dump();
        EXPECT_EQ(T::UkupnoSekundi, c.away);
        EXPECT_DOUBLE_EQ(T::VremeBrojaca, c.away > 7198 ? 0 : 7200 - c.away);
        EXPECT_DOUBLE_EQ(T::VremeBrojaca2, c.away > 86398 ? 0 : 86400 - c.away);
        EXPECT_EQ(RewardShown(), c.reward);
        Quit();
    }
}

// "04/03/2026" is 4 March where the day comes first and 3 April where the month does: left on
// 4 March, the game opened a month later reads the quit as a month ago, in every culture, from
// the file this version writes and from one of an earlier version, which has only the text.
TEST_F(TimeZoneTest, LeftInMarchAndOpenedInAprilIsAMonthAwayInEveryCulture) {
    const owie::DateTime left = *owie::DateTime::FromFields(2026, 3, 4, 8, 0, 0);
    for (const char* culture : {"en-GB", "fr-FR", "invariant", "de-DE", "en-US"}) {
        for (const char* back : {"2026-04-03T10:00:00", "2026-04-04T10:00:00"}) {
            for (bool earlierVersion : {false, true}) {
                SCOPED_TRACE(std::string(culture) + " back on " + back +
                             (earlierVersion ? ", a file of an earlier version" : ""));
                if (earlierVersion) {
                    const std::string text =
                        owie::ToGeneralString(left, *owie::Culture::Find(culture));
                    Stored(R"({"VremeQuit": {"type": "string", "value": ")" + text + R"("},
                               "LevelReward": {"type": "int", "value": 2}})");
                } else {
                    std::filesystem::remove(prefs);
                    Start("2026-03-04T08:00:00", culture);
                    ASSERT_TRUE(RunUntilScene("MainScene"));
                    Quit();
                }
                Start(back, culture);
                EXPECT_GT(T::UkupnoSekundi, 29 * 86400);
                EXPECT_TRUE(RewardShown());
                EXPECT_EQ(DailyRewards::LevelReward, 1) << "a month away starts the cycle again";
                Quit();
            }
        }
    }
}

// An hour of play takes an hour off both waits: counted in single precision, the 24-hour one
// lost only 0.015625 s of each 1/60 s frame near its full length.
TEST_F(TimeZoneTest, AnHourOpenTakesAnHourOffBothWaits) {
    Start("2026-03-15T09:00:00");
    ASSERT_DOUBLE_EQ(T::VremeBrojaca2, 86400);
    Frames(60 * 3600);
    EXPECT_NEAR(T::VremeBrojaca, 7200 - 3600, 0.1);
    EXPECT_NEAR(T::VremeBrojaca2, 86400 - 3600, 0.1);
    Quit();
    owie::Prefs().Open(prefs.string(), nullptr);
    EXPECT_NEAR(owie::Prefs().GetFloat("VremeBrojaca"), 7200 - 3600, 0.1);
    EXPECT_NEAR(owie::Prefs().GetFloat("VremeBrojaca2"), 86400 - 3600, 0.1);
}

}  // namespace
}  // namespace game
