#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace owie {

// How one culture writes dates and times. Patterns use the pattern letters understood by
// Format() and ParseExact() in DateFormat.h. Strings are UTF-8.
struct Culture {
    std::string name;
    std::array<std::string, 12> monthNames;
    std::array<std::string, 12> abbreviatedMonthNames;
    std::array<std::string, 7> dayNames;  // Sunday first.
    std::array<std::string, 7> abbreviatedDayNames;
    std::string amDesignator;
    std::string pmDesignator;
    std::string dateSeparator;
    std::string timeSeparator;
    std::string shortDatePattern;
    std::string longDatePattern;
    std::string shortTimePattern;
    std::string longTimePattern;

    // Long date, a space, long time.
    std::string FullDateTimePattern() const;
    // Short date, a space, long time.
    std::string GeneralPattern() const;

    // The culture-neutral one, name "" (also found as "invariant"): English names, MM/dd/yyyy.
    static const Culture& Invariant();
    // Every built-in culture, the invariant one first.
    static std::span<const Culture> All();
    // Case-insensitive, "en_US" and "en-US" alike; nullptr when unknown. Exact names only: no
    // guessing from a bare language (see FromLocaleName for that).
    static const Culture* Find(std::string_view name);

    // The culture the game writes and reads with. Until SetCurrent() is called it is
    // FromEnvironment(), looked up on first use. The culture passed in must outlive its use as
    // current; the built-in ones always do.
    static const Culture& Current();
    static void SetCurrent(const Culture& culture);

    // Maps a POSIX locale such as "de_DE.UTF-8@euro" to a culture. "C", "POSIX", empty and
    // unknown languages give the invariant culture; a known language with an unknown region
    // ("en_AU", "fr_CA", "de") gives that language's first built-in culture.
    static const Culture& FromLocaleName(std::string_view locale);
    // FromLocaleName() of the first non-empty of LC_ALL, LC_TIME and LANG.
    static const Culture& FromEnvironment();
};

}  // namespace owie
