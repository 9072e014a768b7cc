/*
 * Checks how a culture is picked and whether its data serves both writing and parsing. Picking is
 * tested in layers: by culture name, by locale name, then by the environment variables that supply
 * a locale name. The later tests build composite patterns and send each culture's own names
 * through ParseExact. The environment and the current culture belong to the whole process, so the
 * tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/Culture.h"
#include "platform/clock/DateFormat.h"
#include "tests/platform/clock/ClockTestSupport.h"

namespace owie {
namespace {

// Find wants a whole name. Case and '_' for '-' make no difference, but a bare language, an
// encoding suffix or one extra letter gives nullptr. The empty name is the invariant culture and
// not a miss.
TEST(ClockCulture, FindIgnoresCaseAndSeparatorStyle) {
    struct Case {
        const char* query;
        const char* expected;  // nullptr: not found.
    };
    const Case cases[] = {
        {"", ""},           {"invariant", ""},  {"INVARIANT", ""},        {"en-US", "en-US"},
        {"en_us", "en-US"}, {"EN-gb", "en-GB"}, {"de_DE", "de-DE"},       {"fr-fr", "fr-FR"},
        {"en", nullptr},    {"xx-YY", nullptr}, {"en-US.UTF-8", nullptr}, {"en-USA", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const Culture* found = Culture::Find(c.query);
        if (c.expected == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->name, c.expected);
        }
    }
    // Compares addresses: the name must lead to the shared invariant object, not to a copy with
    // equal contents.
    EXPECT_EQ(Culture::Find("invariant"), &Culture::Invariant());
}

// The encoding after '.' and the modifier after '@' are ignored. A region without a match falls
// back to its language, so en_AU gives en-US and de_AT gives de-DE; an unknown language ends at
// the invariant culture.
TEST(ClockCulture, LocaleNamesMapToCultures) {
    struct Case {
        const char* locale;
        const char* expected;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "en-US"},
        {"de_DE.UTF-8@euro", "de-DE"},
        {"fr_FR", "fr-FR"},
        {"en_GB.ISO-8859-1", "en-GB"},
        {"de_DE@euro", "de-DE"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"", ""},
        {"en_AU.UTF-8", "en-US"},
        {"de_AT", "de-DE"},
        {"fr", "fr-FR"},
        {"FR_ca.utf8", "fr-FR"},
        {"ja_JP.UTF-8", ""},
        {"@.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Culture::FromLocaleName(c.locale).name, c.expected);
    }
}

class ClockCultureEnvironment : public testing::Test {
protected:
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_TIME", "LANG"};

    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // Unset and empty are kept apart, so TearDown can unset a variable that did not exist.
            // The text is copied because a later setenv may invalidate the pointer from getenv.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < saved_.size(); ++i) Put(kVariables[i], saved_[i]);
    }
    static void Put(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(ClockCultureEnvironment, FirstSetVariableDecides) {
    struct Case {
        std::optional<std::string> lcAll, lcTime, lang;
        const char* expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, ""},
        {std::nullopt, std::nullopt, "de_DE.UTF-8", "de-DE"},
        {std::nullopt, "fr_FR.UTF-8", "de_DE.UTF-8", "fr-FR"},
        {"en_GB.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "en-GB"},
        {"", "", "de_DE.UTF-8", "de-DE"},  // Empty counts as unset.
        {"C", std::nullopt, "de_DE.UTF-8", ""},
        {"xx_XX", std::nullopt, "de_DE.UTF-8", ""},  // Set but unknown still wins.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // All three are set or unset for each row, so neither the machine's own settings nor the
        // row before can decide the result.
        Put("LC_ALL", c.lcAll);
        Put("LC_TIME", c.lcTime);
        Put("LANG", c.lang);
        EXPECT_EQ(Culture::FromEnvironment().name, c.expected);
    }
}

TEST(ClockCulture, CompositePatterns) {
    const Culture& us = test::CultureNamed("en-US");
    EXPECT_EQ(us.FullDateTimePattern(), "dddd, MMMM d, yyyy h:mm:ss tt");
    EXPECT_EQ(us.GeneralPattern(), "M/d/yyyy h:mm:ss tt");
    EXPECT_EQ(Culture::Invariant().FullDateTimePattern(), "dddd, dd MMMM yyyy HH:mm:ss");
    EXPECT_EQ(Culture::Invariant().GeneralPattern(), "MM/dd/yyyy HH:mm:ss");
}

// Parsing picks a name by matching text: every name must read back as itself, not as another
// name it happens to start like.
TEST(ClockCulture, EveryNameReadsBackAsItself) {
    for (const Culture& culture : Culture::All()) {
        SCOPED_TRACE(culture.name);
        // The pattern holds only a month, so year and day fall back to 1.
        for (int month = 1; month <= 12; ++month) {
            const auto index = static_cast<std::size_t>(month - 1);
            EXPECT_EQ(ParseExact(culture.monthNames[index], "MMMM", culture),
                      test::At(1, month, 1));
            EXPECT_EQ(ParseExact(culture.abbreviatedMonthNames[index], "MMM", culture),
                      test::At(1, month, 1));
        }
        // 2024-01-07 was a Sunday.
        for (int weekday = 0; weekday < 7; ++weekday) {
            const auto index = static_cast<std::size_t>(weekday);
            // Index 0 is Sunday the 7th and index 6 Saturday the 13th. The date goes into the text
            // too, because parsing checks the weekday name against it.
            const DateTime expected = test::At(2024, 1, 7 + weekday);
            const std::string iso = Format(expected, "yyyy-MM-dd", culture);
            EXPECT_EQ(ParseExact(culture.dayNames[index] + " " + iso, "dddd yyyy-MM-dd", culture),
                      expected);
            EXPECT_EQ(ParseExact(culture.abbreviatedDayNames[index] + " " + iso, "ddd yyyy-MM-dd",
                                 culture),
                      expected);
        }
        EXPECT_NE(culture.amDesignator, culture.pmDesignator);
        // Here the designator comes before the hour, and only a correct PM turns 1 into 13.
        EXPECT_EQ(ParseExact(culture.pmDesignator + " 1", "tt h", culture), test::At(1, 1, 1, 13));
    }
}

TEST(ClockCulture, SetCurrentReplacesTheCurrentCulture) {
    const Culture& before = Culture::Current();
    Culture::SetCurrent(test::CultureNamed("de-DE"));
    EXPECT_EQ(Culture::Current().name, "de-DE");
    Culture::SetCurrent(Culture::Invariant());
    EXPECT_EQ(&Culture::Current(), &Culture::Invariant());
    Culture::SetCurrent(before);
}

}  // namespace
}  // namespace owie
