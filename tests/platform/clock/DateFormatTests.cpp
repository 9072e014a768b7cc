/*
 * Pins down what Format writes for a pattern and what ParseExact and Parse accept. Tables of
 * single cases drive Format and ParseExact. Parse is given no pattern, so it is tested by writing
 * dates and reading them back, within one culture and across cultures, and then with cut-off,
 * damaged and random text. Instants() supplies the dates for the round trips, and
 * WrittenBySomeCulture judges shortened text that still parses. The full and general strings carry
 * no fraction, so results are compared with the value cut to whole seconds.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/clock/Culture.h"
#include "platform/clock/DateFormat.h"
#include "tests/platform/clock/ClockTestSupport.h"

namespace owie {
namespace {

using test::At;
using test::CultureNamed;

// A Thursday afternoon with every field two digits wide and a sub-millisecond fraction.
const DateTime kAfternoon = At(2024, 4, 25, 13, 5, 9) + TimeSpan::FromTicks(1'234'567);
// A Saturday just after midnight with single-digit fields.
const DateTime kAfterMidnight = At(2005, 3, 5, 0, 7, 8);

// A run of one letter is a single field. Runs longer than the named forms keep the longest one, so
// ddddd is still Thursday, but y goes on padding: yyyyy writes 2005 as 02005. Fraction digits are
// cut and not rounded: .1234567 under fffff gives 12345, where rounding would give 12346.
TEST(ClockFormat, EveryPatternLetter) {
    // assign(count, char) rather than = "." sidesteps a false -Wrestrict in GCC 12's string.
    Culture dotted = Culture::Invariant();
    // ':' and '/' in a pattern stand for the culture's separators. With these two replaced,
    // yyyy/MM/dd HH:mm:ss must come out as 2024-04-25 13.05.09.
    dotted.timeSeparator.assign(1, '.');
    dotted.dateSeparator.assign(1, '-');
    struct Case {
        DateTime when;
        const char* pattern;
        const Culture* culture;
        const char* expected;
    };
    const Culture* inv = &Culture::Invariant();
    // Midnight and noon both give 12 under h, so only tt tells them apart. Quotes and backslashes
    // make letters literal; an unclosed quote runs to the end of the pattern, and a backslash with
    // nothing after it is written as it is. A '%' is dropped and leaves the letter after it as a
    // field. Unknown letters and non-ASCII text pass through unchanged.
    const Case cases[] = {
        {kAfternoon, "d dd ddd dddd ddddd", inv, "25 25 Thu Thursday Thursday"},
        {kAfterMidnight, "d dd ddd dddd", inv, "5 05 Sat Saturday"},
        {kAfternoon, "M MM MMM MMMM MMMMM", inv, "4 04 Apr April April"},
        {kAfterMidnight, "M MM MMM MMMM", inv, "3 03 Mar March"},
        {kAfterMidnight, "y yy yyy yyyy yyyyy", inv, "5 05 2005 2005 02005"},
        {At(7, 1, 1), "y yy yyy yyyy", inv, "7 07 007 0007"},
        {kAfternoon, "h hh hhh H HH", inv, "1 01 01 13 13"},
        {kAfterMidnight, "h hh H HH", inv, "12 12 0 00"},
        {At(2024, 1, 1, 12, 30), "h tt", inv, "12 PM"},
        {kAfterMidnight, "m mm s ss", inv, "7 07 8 08"},
        {kAfternoon, "f ff fff ffff fffff ffffff fffffff", inv,
         "1 12 123 1234 12345 123456 1234567"},
        {kAfternoon, "ffffffff", inv, "1234567"},
        {kAfterMidnight, "fff", inv, "000"},
        {kAfternoon, "t tt", inv, "P PM"},
        {kAfterMidnight, "t tt", inv, "A AM"},
        {kAfternoon, "tt", &CultureNamed("en-GB"), "pm"},
        {kAfternoon, "dd/MM/yyyy HH:mm", &CultureNamed("de-DE"), "25.04.2024 13:05"},
        {kAfternoon, "yyyy/MM/dd HH:mm:ss", &dotted, "2024-04-25 13.05.09"},
        {kAfternoon, "'d' \"MM\" \\y d", inv, "d MM y 25"},
        {kAfternoon, "'a\\'b' d", inv, "a'b 25"},
        {kAfternoon, "'open d", inv, "open d"},
        {kAfternoon, "d\\", inv, "25\\"},
        {kAfternoon, "%d %M", inv, "25 4"},
        {kAfternoon, "yyyy-MM-ddTHH:mm:ss", inv, "2024-04-25T13:05:09"},
        {kAfternoon, "x Q, ü 日 d", inv, "x Q, ü 日 25"},
        {kAfternoon, "", inv, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Format(c.when, c.pattern, *c.culture), c.expected);
    }
}

TEST(ClockFormat, FullAndGeneralStringsPerCulture) {
    struct Case {
        const char* culture;
        DateTime when;
        const char* full;
        const char* general;
    };
    // One-digit day, month and hour show where a culture pads. The two strings of one culture may
    // differ in this: en-GB writes "5 March 2024" in full but 05/03/2024 in the general form.
    const DateTime tuesday = At(2024, 3, 5, 0, 7, 8);
    const Case cases[] = {
        {"", kAfternoon, "Thursday, 25 April 2024 13:05:09", "04/25/2024 13:05:09"},
        {"", tuesday, "Tuesday, 05 March 2024 00:07:08", "03/05/2024 00:07:08"},
        {"en-US", kAfternoon, "Thursday, April 25, 2024 1:05:09 PM", "4/25/2024 1:05:09 PM"},
        {"en-US", tuesday, "Tuesday, March 5, 2024 12:07:08 AM", "3/5/2024 12:07:08 AM"},
        {"en-GB", kAfternoon, "Thursday, 25 April 2024 13:05:09", "25/04/2024 13:05:09"},
        {"en-GB", tuesday, "Tuesday, 5 March 2024 00:07:08", "05/03/2024 00:07:08"},
        {"de-DE", kAfternoon, "Donnerstag, 25. April 2024 13:05:09", "25.04.2024 13:05:09"},
        {"de-DE", tuesday, "Dienstag, 5. März 2024 00:07:08", "05.03.2024 00:07:08"},
        {"fr-FR", kAfternoon, "jeudi 25 avril 2024 13:05:09", "25/04/2024 13:05:09"},
        {"fr-FR", At(2024, 8, 15, 9, 0), "jeudi 15 août 2024 09:00:00", "15/08/2024 09:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        const Culture& culture = CultureNamed(c.culture);
        EXPECT_EQ(ToFullString(c.when, culture), c.full);
        EXPECT_EQ(ToGeneralString(c.when, culture), c.general);
    }
}

// A single-letter number field takes one or two digits, so M reads both 4 and 04, while MM insists
// on two. Blanks around the text are skipped, but an extra blank inside it is an error. Names and
// designators match in any case, including accented letters as in MÄRZ and AOÛT. A designator next
// to a 24-hour field must agree with it: 13:05 PM passes and 13:05 AM fails.
TEST(ClockParse, ExactPatterns) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* culture;
        std::optional<DateTime> expected;
    };
    const char* usGeneral = "M/d/yyyy h:mm:ss tt";
    const char* usFull = "dddd, MMMM d, yyyy h:mm:ss tt";
    const char* invGeneral = "MM/dd/yyyy HH:mm:ss";
    const DateTime afternoon = kAfternoon.TruncatedToSeconds();
    // Date fields the pattern lacks become 1 and time fields 0, so "11 P" is 23:00 on 0001-01-01.
    // A field given twice must have the same value both times: "25 25" passes and "25 26" fails.
    // Two-digit years split at 50, so 49 is 2049 and 50 is 1950.
    const Case cases[] = {
        {"4/25/2024 1:05:09 PM", usGeneral, "en-US", afternoon},
        {"04/25/2024 01:05:09 pm", usGeneral, "en-US", afternoon},
        {" \t4/25/2024 1:05:09 PM\r\n", usGeneral, "en-US", afternoon},
        {"THURSDAY, APRIL 25, 2024 1:05:09 PM", usFull, "en-US", afternoon},
        {"12:00:00 AM", "h:mm:ss tt", "en-US", At(1, 1, 1, 0)},
        {"12:30:00 PM", "h:mm:ss tt", "en-US", At(1, 1, 1, 12, 30)},
        {"1:00:00 AM", "h:mm:ss tt", "en-US", At(1, 1, 1, 1)},
        {"11 P", "h t", "en-US", At(1, 1, 1, 23)},
        {"13:05 PM", "HH:mm tt", "en-US", At(1, 1, 1, 13, 5)},
        {"MONTAG, 25. MÄRZ 2024 13:05:09", "dddd, d. MMMM yyyy HH:mm:ss", "de-DE",
         At(2024, 3, 25, 13, 5, 9)},
        {"VENDREDI 16 AOÛT 2024 10:00:00", "dddd d MMMM yyyy HH:mm:ss", "fr-FR",
         At(2024, 8, 16, 10)},
        {"25 Sept 2024", "d MMM yyyy", "en-GB", At(2024, 9, 25)},
        {"24", "yy", "", At(2024, 1, 1)},
        {"49", "yy", "", At(2049, 1, 1)},
        {"50", "yy", "", At(1950, 1, 1)},
        {"7", "y", "", At(2007, 1, 1)},
        {"999", "yyy", "", At(999, 1, 1)},
        {"2024-04-25T13:05:09.1234567", "yyyy-MM-ddTHH:mm:ss.fffffff", "", kAfternoon},
        {"09.5", "ss.f", "", At(1, 1, 1, 0, 0, 9, 500)},
        {"25 25", "d dd", "", At(1, 1, 25)},
        {"d 25", "'d' d", "", At(1, 1, 25)},
        // Not a real date, or not what the pattern asks for.
        {"2/31/2024 1:00:00 PM", usGeneral, "en-US", std::nullopt},
        {"2/29/2023 1:00:00 PM", usGeneral, "en-US", std::nullopt},
        {"Friday, April 25, 2024 1:05:09 PM", usFull, "en-US", std::nullopt},
        {"Thurs, April 25, 2024 1:05:09 PM", usFull, "en-US", std::nullopt},
        {"4/25/2024 13:05:09 PM", usGeneral, "en-US", std::nullopt},
        {"4/25/2024 0:05:09 AM", usGeneral, "en-US", std::nullopt},
        {"4/25/2024 1:05:09", usGeneral, "en-US", std::nullopt},
        {"4/25/2024 1:05:09 PMX", usGeneral, "en-US", std::nullopt},
        {"4/25/2024 1:05:09 P", usGeneral, "en-US", std::nullopt},
        {"4/25/2024  1:05:09 PM", usGeneral, "en-US", std::nullopt},
        {"13:05 AM", "HH:mm tt", "en-US", std::nullopt},
        {"04/25/2024 1:05:09", invGeneral, "", std::nullopt},
        {"4/25/2024 13:05:09", invGeneral, "", std::nullopt},
        {"04/25/2024 24:00:00", invGeneral, "", std::nullopt},
        {"04/25/2024 23:60:00", invGeneral, "", std::nullopt},
        {"04/25/0000 12:00:00", invGeneral, "", std::nullopt},
        {"04.25.2024 12:00:00", invGeneral, "", std::nullopt},
        {"2024-04-25 13:05:09", "yyyy-MM-ddTHH:mm:ss", "", std::nullopt},
        {"25 26", "d dd", "", std::nullopt},
        {"25 Sep 2024", "d MMM yyyy", "en-GB", std::nullopt},
        {"2024", "yyyyy", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" as \"" << c.pattern << '"');
        EXPECT_EQ(ParseExact(c.text, c.pattern, CultureNamed(c.culture)), c.expected);
    }
}

// Some cultures have names that start like other names of the same list.
TEST(ClockParse, NamesMatchTheLongestCandidate) {
    Culture culture = Culture::Invariant();
    // Index 5 is June and comes before July, so a search that took the first name to fit would
    // read "Ju" from "Jul 2024" and then stumble over the "l".
    culture.abbreviatedMonthNames[5].assign("Ju");
    culture.abbreviatedMonthNames[6].assign("Jul");
    EXPECT_EQ(ParseExact("Jul 2024", "MMM yyyy", culture), At(2024, 7, 1));
    EXPECT_EQ(ParseExact("Ju 2024", "MMM yyyy", culture), At(2024, 6, 1));
}

// Instants the round trip must survive: midnight, noon, both sides of 12 on the 12-hour clock,
// single-digit fields, a leap day, year boundaries and the ends of the range, plus a
// fraction of a second that writing drops.
std::vector<DateTime> Instants() {
    std::vector<DateTime> instants = {
        At(2024, 1, 1, 0, 0, 0),    At(2024, 6, 15, 12, 0, 0),         At(2024, 6, 15, 0, 30, 5),
        At(2024, 6, 15, 12, 30, 5), At(2024, 6, 15, 23, 59, 59, 999),  At(2024, 3, 5, 7, 8, 9),
        At(2024, 2, 29, 18, 45, 0), At(1999, 12, 31, 23, 59, 59),      At(2000, 1, 1, 0, 0, 0),
        At(1, 1, 1, 0, 0, 0),       At(9999, 12, 31, 23, 59, 59, 999), kAfternoon,
    };
    // The fixed seed repeats the same instants on each run with the same standard library, so a
    // failure can be reproduced. The upper bound is inclusive and is the largest tick count a
    // DateTime holds, so value() below has something to return.
    std::mt19937_64 random(20240425);
    std::uniform_int_distribution<std::int64_t> ticks(0, DateTime::MaxValue().Ticks());
    for (int i = 0; i < 300; ++i) instants.push_back(DateTime::FromTicks(ticks(random)).value());
    return instants;
}

TEST(ClockParse, EveryCultureReadsBackWhatItWrites) {
    for (const Culture& culture : Culture::All()) {
        for (const DateTime& when : Instants()) {
            const std::string full = ToFullString(when, culture);
            const std::string general = ToGeneralString(when, culture);
            SCOPED_TRACE(testing::Message()
                         << "culture \"" << culture.name << "\": " << full << " / " << general);
            // Parse is not told which of the two forms it is given, so it has to recognise both.
            EXPECT_EQ(Parse(full, culture), when.TruncatedToSeconds());
            EXPECT_EQ(Parse(general, culture), when.TruncatedToSeconds());
        }
    }
}

TEST(ClockParse, TextFromAnotherCultureStillReads) {
    for (const Culture& writer : Culture::All()) {
        for (const Culture& reader : Culture::All()) {
            // The dates that stay have one reading only: 25 April cannot be month 25, and 5 May is
            // the same either way round. 3 April is skipped.
            for (const DateTime& when : Instants()) {
                // Day and month could swap when both fit either place; see AmbiguousDates.
                if (when.Day() <= 12 && when.Day() != when.Month()) continue;
                const std::string full = ToFullString(when, writer);
                const std::string general = ToGeneralString(when, writer);
                SCOPED_TRACE(testing::Message()
                             << '"' << writer.name << "\" read as \"" << reader.name
                             << "\": " << full << " / " << general);
                EXPECT_EQ(Parse(full, reader), when.TruncatedToSeconds());
                EXPECT_EQ(Parse(general, reader), when.TruncatedToSeconds());
            }
        }
    }
}

TEST(ClockParse, AmbiguousDatesReadTheReadersWayFirst) {
    const DateTime thirdOfApril = At(2024, 4, 3, 10, 0, 0);
    const DateTime fourthOfMarch = At(2024, 3, 4, 10, 0, 0);
    struct Case {
        const char* reader;
        DateTime expected;
    };
    // "03/04/2024 10:00:00", as en-GB and fr-FR write the 3rd of April.
    const std::string text = ToGeneralString(thirdOfApril, CultureNamed("en-GB"));
    // The order of attempts decides here. de-DE writes dates with dots, so its own patterns fail
    // on the slashes and the invariant MM/dd gives 4 March, although en-GB and fr-FR patterns
    // would also fit the text.
    const Case cases[] = {
        {"en-GB", thirdOfApril},  {"fr-FR", thirdOfApril},
        {"", fourthOfMarch},       // The invariant culture's own MM/dd.
        {"en-US", fourthOfMarch},  // Its own pattern needs AM/PM, so the invariant one decides.
        {"de-DE", fourthOfMarch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        EXPECT_EQ(Parse(text, CultureNamed(c.reader)), c.expected);
    }
}

TEST(ClockParse, IsoTextReadsUnderEveryCulture) {
    for (const Culture& culture : Culture::All()) {
        SCOPED_TRACE(culture.name);
        EXPECT_EQ(Parse("2024-04-25T13:05:09", culture), kAfternoon.TruncatedToSeconds());
        // The shape is right but the day does not exist, and no other pattern may turn it into a
        // nearby date.
        EXPECT_EQ(Parse("2024-02-30T13:05:09", culture), std::nullopt);
    }
}

// Text that Parse accepts must be exactly what some culture writes for that value.
bool WrittenBySomeCulture(const std::string& text, const DateTime& value) {
    // The ISO form belongs to no culture's full or general string, so it needs its own comparison.
    if (Format(value, "yyyy-MM-ddTHH:mm:ss", Culture::Invariant()) == text) return true;
    for (const Culture& culture : Culture::All()) {
        if (ToFullString(value, culture) == text || ToGeneralString(value, culture) == text) {
            return true;
        }
    }
    return false;
}

// A cut can leave another complete date. "12/25/2024 10:05:09 PM" without its " PM" is a valid
// invariant string for 10:05:09 in the morning, so the original instant cannot be demanded. The
// test asks instead that an accepted prefix is exactly what some culture writes for the value
// Parse returned.
TEST(ClockParse, TruncatedTextIsRejectedOrCanonical) {
    std::vector<DateTime> instants = {kAfternoon, At(2024, 12, 25, 10, 5, 9),
                                      At(2024, 12, 25, 22, 5, 9), At(2024, 3, 5, 7, 8, 9)};
    for (const Culture& culture : Culture::All()) {
        for (const DateTime& when : instants) {
            for (const std::string& text :
                 {ToFullString(when, culture), ToGeneralString(when, culture)}) {
                for (std::size_t length = 0; length < text.size(); ++length) {
                    // Kept as a modifiable copy: an accepted prefix may end in a space, which no
                    // culture writes, so trailing spaces are removed before the comparison.
                    std::string prefix = text.substr(0, length);
                    const auto parsed = Parse(prefix, Culture::Invariant());
                    if (!parsed) continue;
                    while (!prefix.empty() && prefix.back() == ' ') prefix.pop_back();
                    EXPECT_TRUE(WrittenBySomeCulture(prefix, *parsed))
                        << '"' << prefix << "\" read as " << testing::PrintToString(*parsed);
                }
            }
        }
    }
}

TEST(ClockParse, GarbageIsRejected) {
    // The explicit lengths keep the embedded zero bytes. Built from the literal alone, the fourth
    // string would stop after 1:05:09 and the bytes behind the zero would go untested. The long
    // digit runs exceed every standard integer type, so a number reader that just accumulates
    // would overflow. Pattern text is included because it must not be taken for a date.
    const std::string nasty[] = {
        "",
        "   ",
        std::string("\0\0\0", 3),
        std::string("4/25/2024 1:05:09\0PM", 20),
        "99999999999999999999999/1/2024 1:00:00 PM",
        "4/25/99999999999999999999 1:05:09 PM",
        "4/25/2024 1:05:99 PM",
        "-4/25/2024 1:05:09 PM",
        "+04/25/2024 13:05:09",
        std::string(10000, '9'),
        "\xff\xfe\xc3",
        "\xc3",
        "Thursday,",
        "Thursday, April",
        "'",
        "%",
        "\\",
        "dddd, MMMM d, yyyy h:mm:ss tt",
        "yyyy-MM-ddTHH:mm:ss",
        "2024-04-25T",
        "2024-13-01T00:00:00",
        "Donnerstag, 25. April 2024 13:05:09 extra",
        "\xc3\x84pril 25, 2024",
    };
    for (const std::string& text : nasty) {
        for (const Culture& culture : Culture::All()) {
            EXPECT_EQ(Parse(text, culture), std::nullopt)
                << '"' << text << "\" under \"" << culture.name << '"';
        }
    }
}

TEST(ClockParse, RandomBytesAreRejected) {
    // A random text could in principle be a valid date and fail the test. The fixed seed keeps the
    // outcome the same from run to run with one standard library.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(0, 48);
    // Draws int because the standard does not allow character types in uniform_int_distribution.
    std::uniform_int_distribution<int> byte(0, 255);
    // Biased towards the characters dates are made of, so parsing gets past the first field.
    const std::string likely = "0123456789/:., APM";
    std::uniform_int_distribution<std::size_t> pick(0, likely.size() - 1);
    for (int i = 0; i < 3000; ++i) {
        std::string text(static_cast<std::size_t>(length(random)), ' ');
        for (char& c : text) {
            // About half the characters come from the likely set. The others use a fresh draw over
            // the full 0 to 255, so control characters and bytes that are not valid UTF-8 turn up
            // as well.
            c = byte(random) < 128 ? likely[pick(random)] : static_cast<char>(byte(random));
        }
        EXPECT_EQ(Parse(text, Culture::Invariant()), std::nullopt) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace owie
