#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/Scripts/ScrollRect/ScrollRectSnapController.h"
#include "game/Scripts/TemplateScripts/DailyRewards.h"
#include "game/Scripts/Timer/QuitTime.h"
#include "game/Scripts/Timer/RacunanjeVremena.h"
#include "game/Scripts/Timer/TimeReward.h"
#include "platform/clock/Culture.h"
#include "platform/clock/DateFormat.h"
#include "platform/clock/DateTime.h"

namespace game {
namespace {

using S = ScrollRectSnapController;

TEST(CarouselArithmetic, CardsAtTheirSnapPointHalfWayAndInTheOverlap) {
    // Eight cards 360 wide, 40 apart: snap step D = 400, half a step 200.
    std::vector<float> snaps;
    // Snap points are centred on zero and fall by 400 a card: 2800 / 2 = 1400 for the first, then
    // 1000, and so on to -1400.
    for (int i = 0; i < 8; ++i) snaps.push_back(7 * 400 / 2.0f - static_cast<float>(i) * 400);
    ASSERT_FLOAT_EQ(snaps.front(), 1400);
    ASSERT_FLOAT_EQ(snaps.back(), -1400);
    struct Case {
        float p;
        int window;
    } windows[] = {
        {1400, 0},
        {1600, 0},
        {1600.5f, -1},
        // (1199, 1200] is in the windows of both 0 and 1: the lower index takes it.
        {1200, 0},
        {1199.5f, 0},
        {1198.5f, 1},
        {1000, 1},
        {-1400, 7},
        {-1600, 7},
        {-1601.5f, -1},
    };
    // A window reaches 200 above its snap point and just under 201 below it. For card 0 that is
    // 1199 to 1600, so 1600 is in and 1600.5 gives -1. At the other end -1600 still belongs to
    // card 7, and -1601.5 to none.
    for (const auto& c : windows) EXPECT_EQ(S::SnapWindow(snaps, 200, c.p), c.window) << c.p;

    const float focused = 1, unfocused = 0.72f, shade = 0.55f, D = 400;
    struct Look {
        float d, scale, grey;
    } looks[] = {
        {0, focused, 1},
        {D / 2, (focused + unfocused) / 2, (1 + shade) / 2},
        {D, unfocused, shade},
        // Further off than a neighbour the scale stays at its floor.
        {2 * D, unfocused, 1 - 2 * (1 - shade)},
    };
    // Both values fall in a straight line with distance. Half a step off, scale is (1 + 0.72) / 2
    // = 0.86 and shade is 0.775. At two steps scale stays at 0.72, while shade goes on down to 1 -
    // 2 * 0.45 = 0.1.
    for (const auto& l : looks) {
        EXPECT_NEAR(S::CardScale(l.d, D, focused, unfocused), l.scale, 1e-5) << l.d;
        EXPECT_NEAR(S::CardShade(l.d, D, shade), std::abs(l.grey), 1e-5) << l.d;
    }
}

TEST(CountdownArithmetic, TheLockTextReadsHoursMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* shown;
    } cases[] = {{7199.7f, "01:59:59"}, {3600, "01:00:00"}, {3599.9f, "00:59:59"},
                 {65, "00:01:05"},      {5, "00:00:05"},    {86399, "23:59:59"}};
    // The cast drops the fraction before formatting, so 7199.7 shows as 01:59:59 and does not
    // round up to two hours.
    for (const auto& c : cases) {
        EXPECT_EQ(TimeReward::CountdownText(static_cast<int32_t>(c.seconds)),
                  std::string("Time to unlock \n") + c.shown)
            << c.seconds;
    }
}

TEST(CountdownArithmetic, TimeAwayTextAndWhatItLeavesOfEachCountdown) {
    struct Away {
        const char* text;
        std::optional<int32_t> seconds;
    } aways[] = {
        {"01:00:00", 3600},
        {"1.02:03:04", 93784},
        // The minus is the whole span's: 5 h 30 min back, not -5 h + 30 min.
        {"-05:30:00", -19800},
        // Set back a day and five hours: all of it negative, not 19 hours away.
        {"-1.05:00:00", -104400},
        {"00:00:00", 0},
        {"garbage", std::nullopt},
        {"1:2", std::nullopt},
        {"01:-5:00", std::nullopt},
    };
    for (const auto& a : aways) EXPECT_EQ(RacunanjeVremena::SecondsIn(a.text), a.seconds) << a.text;

    struct Left {
        double countdown;
        int32_t full, away;
        double left;
    } lefts[] = {
        {5000, 7200, 3600, 1400},
        {80000, 86400, 3600, 76400},
        {5000, 7200, 7199, 0},
        {7200, 7200, 7198, 2},
        {86400, 86400, 86398, 2},
        {86400, 86400, 86399, 0},
        {80000, 86400, 7199, 80000 - 7199},
        {5000, 7200, 7198, -2198},
        {3000, 7200, 100, 2900},
        // The clock set back gives no time back: what was left stays left.
        {5000, 7200, -16200, 5000},
        {100, 7200, -6834, 100},
        {80000, 86400, -104400, 80000},
    };
    for (const auto& l : lefts) {
        EXPECT_DOUBLE_EQ(RacunanjeVremena::AfterTimeAway(l.countdown, l.full, l.away), l.left)
            << l.countdown << " - " << l.away;
    }
}

TEST(CountdownArithmetic, AQuitTimeReadsTheSameWhicheverCultureWroteItAndReadsIt) {
    auto now = *owie::DateTime::FromFields(2026, 3, 5, 10, 0, 0);
    auto quit = *owie::DateTime::FromFields(2026, 3, 4, 21, 30, 15);
    for (const owie::Culture& written : owie::Culture::All()) {
        for (const std::string& text :
             {owie::ToFullString(quit, written), owie::ToGeneralString(quit, written)}) {
            // "03/04/2026" is 4 March to one culture and 3 April to another; only one of them
            // is in the past.
            EXPECT_EQ(QuitTime::ReadText(text, nullptr, now), quit) << text;
            EXPECT_EQ(QuitTime::ReadText(text, &written, now), quit) << text;
        }
    }
    EXPECT_FALSE(QuitTime::ReadText("yesterday, around nine", nullptr, now));
    EXPECT_FALSE(QuitTime::ReadText("", nullptr, now));
}

// Day and month swap places between cultures: with the culture that wrote the text known, a
// return a month on still reads the quit as a month ago, not as earlier today.
TEST(CountdownArithmetic, TheCultureThatWroteAQuitTimeReadsItFirst) {
    auto fourthOfMarch = *owie::DateTime::FromFields(2026, 3, 4, 8, 0, 0);
    auto thirdOfApril = *owie::DateTime::FromFields(2026, 4, 3, 10, 0, 0);
    for (const char* name : {"en-GB", "fr-FR", "invariant", "en-US"}) {
        const owie::Culture& c = *owie::Culture::Find(name);
        for (const std::string& text :
             {owie::ToGeneralString(fourthOfMarch, c), owie::ToFullString(fourthOfMarch, c)}) {
            EXPECT_EQ(QuitTime::ReadText(text, &c, thirdOfApril), fourthOfMarch) << name << ": " << text;
        }
    }
}

TEST(DailyRewardArithmetic, NextDayGapAndSameDayAcrossMonthAndYearEnds) {
    using R = DailyRewards::Return;
    auto at = [](int y, int m, int d) { return *owie::DateTime::FromFields(y, m, d, 12); };
    struct Case {
        owie::DateTime quit, today;
        R result;
    } cases[] = {
        {at(2026, 3, 15), at(2026, 3, 16), R::NextDay},
        {at(2026, 3, 15), at(2026, 3, 17), R::RestartAfterGap},
        {at(2026, 3, 15), at(2026, 3, 15), R::SameDay},
        {at(2026, 3, 16), at(2026, 3, 15), R::SameDay},
        {at(2026, 3, 31), at(2026, 4, 1), R::NextDay},
        {at(2026, 4, 30), at(2026, 5, 1), R::NextDay},
        {at(2026, 3, 30), at(2026, 4, 1), R::Restart},
        {at(2026, 2, 28), at(2026, 3, 1), R::NextDay},
        {at(2024, 2, 29), at(2024, 3, 1), R::NextDay},
        {at(2026, 2, 27), at(2026, 3, 1), R::Restart},
        {at(2026, 12, 31), at(2027, 1, 1), R::NextDay},
        {at(2026, 12, 30), at(2027, 1, 1), R::Restart},
        {at(2026, 1, 31), at(2026, 3, 1), R::NextDay},
        {at(2026, 3, 15), at(2026, 4, 16), R::Restart},
    };
    for (const auto& c : cases) {
        // The table lists the quit date first, but Compare takes today first. A day missed within
        // a month is RestartAfterGap, as from 15 to 17 March; across a month's end it is plain
        // Restart, as from 30 March to 1 April. A today before the quit date counts as SameDay.
        EXPECT_EQ(DailyRewards::Compare(c.today, c.quit), c.result)
            << c.quit.Year() << "-" << c.quit.Month() << "-" << c.quit.Day() << " to "
            << c.today.Year() << "-" << c.today.Month() << "-" << c.today.Day();
    }
}

// The 30th and 31st of every month, then the first of the next: the calendar decides which is
// the month's last day, so a month left out of either list of month lengths shows here. February
// counts from its 28th, leap year or not.
TEST(DailyRewardArithmetic, TheLastDayOfEveryMonthLeadsIntoTheFirstOfTheNext) {
    using R = DailyRewards::Return;
    for (int year : {2026, 2028}) {
        for (int month = 1; month <= 12; ++month) {
            const int days = owie::DateTime::DaysInMonth(year, month);
            const auto first = month == 12 ? *owie::DateTime::FromFields(year + 1, 1, 1, 9)
                                           : *owie::DateTime::FromFields(year, month + 1, 1, 9);
            for (int day : {27, 28, 29, 30, 31}) {
                if (day > days) continue;
                const bool last = month == 2 ? day >= 28 : day == days;
                const auto quit = *owie::DateTime::FromFields(year, month, day, 20);
                EXPECT_EQ(DailyRewards::Compare(first, quit), last ? R::NextDay : R::Restart)
                    << year << "-" << month << "-" << day;
            }
        }
    }
}

}  // namespace
}  // namespace game
