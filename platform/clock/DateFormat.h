#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock/Culture.h"
#include "platform/clock/DateTime.h"

namespace owie {

// Custom date patterns in the familiar .NET style:
//   d dd        day of month, 1 or 2 digits / always 2     ddd dddd  abbreviated / full day name
//   M MM        month                                      MMM MMMM  abbreviated / full month name
//   y yy        year % 100, 1 or 2 digits / always 2       yyy yyyy  year, at least 3 / 4 digits
//   h hh H HH   hour on the 12- / 24-hour clock            m mm s ss minute, second
//   f..fffffff  fraction of the second, 1 to 7 digits      t tt      first letter / AM-PM text
//   /  :        the culture's date / time separator
//   '..' ".."   literal text; \c is a literal c; %c is c on its own as a one-letter field
// Anything else is copied as is. A pattern is always custom: "d" alone is the day number, not a
// standard short-date format. Longer runs of a letter count as its widest form above, except
// that a year pads to as many digits as there are y's (up to 9).
std::string Format(const DateTime& dateTime, std::string_view pattern, const Culture& culture);

// With the culture's FullDateTimePattern() and GeneralPattern().
std::string ToFullString(const DateTime& dateTime, const Culture& culture);
std::string ToGeneralString(const DateTime& dateTime, const Culture& culture);

// Reads text written with exactly this pattern; whitespace around the text is ignored. Names and
// AM/PM designators match regardless of case (ASCII and Latin-1 letters). One-letter numeric
// fields take 1 or 2 digits, "yyy" 3 or 4, the others exactly their width; "y"/"yy" years
// fall in 1950..2049. Fields missing from the pattern default to 0001-01-01 00:00:00. Nullopt
// unless the result is a real date and a day name, when present, is that date's weekday.
std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern,
                                   const Culture& culture);

// Reads text the game may have written under any culture: this culture's full and general
// patterns, then the invariant culture's, then every other built-in culture's, then ISO 8601
// "yyyy-MM-ddTHH:mm:ss". The first that fits wins, so text such as "03/04/2024" that several
// cultures could have written is read the way the given culture would.
std::optional<DateTime> Parse(std::string_view text, const Culture& culture);

}  // namespace owie
