/*
 * Keeps a fixed table of cultures, with their month and day names and date patterns, and decides
 * which one is current. The table is built on first use and not changed afterwards, so pointers
 * and references into it stay valid while the program runs. The current culture is an atomic
 * pointer: SetCurrent fills it directly, otherwise the first call of Current fills it from the
 * environment. Locale names are matched exactly first, then by language, and end at the invariant
 * culture.
 */
#include "platform/clock/Culture.h"

#include <atomic>
#include <cstdlib>
#include <vector>

namespace owie {
namespace {

const std::array<std::string, 12> kEnglishMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
const std::array<std::string, 12> kEnglishShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Day lists start with Sunday, and the other cultures below keep the same order, so one index
// means the same day in all of them.
const std::array<std::string, 7> kEnglishDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
const std::array<std::string, 7> kEnglishShortDays = {"Sun", "Mon", "Tue", "Wed",
                                                      "Thu", "Fri", "Sat"};

// The order matters. Invariant() takes the first entry, and FromLocaleName takes the first one
// with a matching language, so en-US standing before en-GB makes it the answer for "en_AU". A new
// culture belongs after these unless it should become its language's default.
std::vector<Culture> MakeCultures() {
    std::vector<Culture> cultures;
    cultures.push_back({.name = "",
                        .monthNames = kEnglishMonths,
                        .abbreviatedMonthNames = kEnglishShortMonths,
                        .dayNames = kEnglishDays,
                        .abbreviatedDayNames = kEnglishShortDays,
                        .amDesignator = "AM",
                        .pmDesignator = "PM",
                        .dateSeparator = "/",
                        .timeSeparator = ":",
                        .shortDatePattern = "MM/dd/yyyy",
                        .longDatePattern = "dddd, dd MMMM yyyy",
                        .shortTimePattern = "HH:mm",
                        .longTimePattern = "HH:mm:ss"});
    cultures.push_back({.name = "en-US",
                        .monthNames = kEnglishMonths,
                        .abbreviatedMonthNames = kEnglishShortMonths,
                        .dayNames = kEnglishDays,
                        .abbreviatedDayNames = kEnglishShortDays,
                        .amDesignator = "AM",
                        .pmDesignator = "PM",
                        .dateSeparator = "/",
                        .timeSeparator = ":",
                        .shortDatePattern = "M/d/yyyy",
                        .longDatePattern = "dddd, MMMM d, yyyy",
                        .shortTimePattern = "h:mm tt",
                        .longTimePattern = "h:mm:ss tt"});
    // The short months are spelled out here because September is "Sept", unlike the three-letter
    // form in the shared English list.
    cultures.push_back({.name = "en-GB",
                        .monthNames = kEnglishMonths,
                        .abbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
                                                  "Aug", "Sept", "Oct", "Nov", "Dec"},
                        .dayNames = kEnglishDays,
                        .abbreviatedDayNames = kEnglishShortDays,
                        .amDesignator = "am",
                        .pmDesignator = "pm",
                        .dateSeparator = "/",
                        .timeSeparator = ":",
                        .shortDatePattern = "dd/MM/yyyy",
                        .longDatePattern = "dddd, d MMMM yyyy",
                        .shortTimePattern = "HH:mm",
                        .longTimePattern = "HH:mm:ss"});
    cultures.push_back({.name = "de-DE",
                        .monthNames = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
                                       "August", "September", "Oktober", "November", "Dezember"},
                        .abbreviatedMonthNames = {"Jan.", "Feb.", "März", "Apr.", "Mai", "Juni",
                                                  "Juli", "Aug.", "Sept.", "Okt.", "Nov.", "Dez."},
                        .dayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag",
                                     "Freitag", "Samstag"},
                        .abbreviatedDayNames = {"So.", "Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa."},
                        .amDesignator = "AM",
                        .pmDesignator = "PM",
                        .dateSeparator = ".",
                        .timeSeparator = ":",
                        .shortDatePattern = "dd.MM.yyyy",
                        .longDatePattern = "dddd, d. MMMM yyyy",
                        .shortTimePattern = "HH:mm",
                        .longTimePattern = "HH:mm:ss"});
    cultures.push_back(
        {.name = "fr-FR",
         .monthNames = {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août",
                        "septembre", "octobre", "novembre", "décembre"},
         .abbreviatedMonthNames = {"janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août",
                                   "sept.", "oct.", "nov.", "déc."},
         .dayNames = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"},
         .abbreviatedDayNames = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."},
         .amDesignator = "AM",
         .pmDesignator = "PM",
         .dateSeparator = "/",
         .timeSeparator = ":",
         .shortDatePattern = "dd/MM/yyyy",
         .longDatePattern = "dddd d MMMM yyyy",
         .shortTimePattern = "HH:mm",
         .longTimePattern = "HH:mm:ss"});
    return cultures;
}

// A function-local static is initialised once even when several threads arrive together. The
// vector is const, so the addresses of its elements do not change.
const std::vector<Culture>& Cultures() {
    static const std::vector<Culture> cultures = MakeCultures();
    return cultures;
}

// Handles ASCII letters only and ignores the C locale, so matching gives the same result whatever
// locale the process has set.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares culture names ignoring ASCII case and treating '_' like '-'.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] == '_' ? '-' : Lower(a[i]);
        const char y = b[i] == '_' ? '-' : Lower(b[i]);
        if (x != y) return false;
    }
    return true;
}

// Gives the part before the first '-' or '_': "fr_CA" becomes "fr". Without a separator the search
// returns npos and the whole name is kept.
std::string_view Language(std::string_view name) {
    return name.substr(0, name.find_first_of("-_"));
}

// Null means that no culture has been chosen yet; Current() replaces it on first use.
std::atomic<const Culture*>& CurrentSlot() {
    static std::atomic<const Culture*> current{nullptr};
    return current;
}

}  // namespace

// For en-US this gives "dddd, MMMM d, yyyy h:mm:ss tt".
std::string Culture::FullDateTimePattern() const {
    return longDatePattern + " " + longTimePattern;
}

// Combines the short date with the long time, so seconds are included: the invariant culture gives
// "MM/dd/yyyy HH:mm:ss".
std::string Culture::GeneralPattern() const {
    return shortDatePattern + " " + longTimePattern;
}

const Culture& Culture::Invariant() {
    return Cultures().front();
}

std::span<const Culture> Culture::All() {
    return Cultures();
}

// Accepts "invariant" in any case, and also an empty name, which equals the invariant culture's
// own. There is no fallback by language here: "de-AT" returns null, while FromLocaleName would
// settle for de-DE.
const Culture* Culture::Find(std::string_view name) {
    if (SameName(name, "invariant")) return &Invariant();
    for (const Culture& culture : Cultures()) {
        if (SameName(name, culture.name)) return &culture;
    }
    return nullptr;
}

const Culture& Culture::Current() {
    const Culture* current = CurrentSlot().load();
    if (current == nullptr) {
        const Culture* fromEnvironment = &FromEnvironment();
        // Another thread may have set one meanwhile; theirs wins.
        CurrentSlot().compare_exchange_strong(current, fromEnvironment);
        // The slot is read again because the exchange may have lost to another thread, and both
        // must then report the same culture. It cannot be null here, as SetCurrent stores the
        // address of a reference.
        return *CurrentSlot().load();
    }
    return *current;
}

void Culture::SetCurrent(const Culture& culture) {
    // Only the address is kept, so the culture must outlive its use as the current one. Those from
    // Find() and All() do.
    CurrentSlot().store(&culture);
}

const Culture& Culture::FromLocaleName(std::string_view locale) {
    // "ll_CC.codeset@modifier": only the language and country matter here.
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return Invariant();
    if (const Culture* exact = Find(name)) return *exact;
    const std::string_view language = Language(name);
    for (const Culture& culture : Cultures()) {
        if (!culture.name.empty() && SameName(Language(culture.name), language)) return culture;
    }
    return Invariant();
}

const Culture& Culture::FromEnvironment() {
    // This is the POSIX order of precedence for time formatting, and an empty variable counts as
    // unset. The first non-empty one decides even when its language is not in the table:
    // LC_ALL=ja_JP with LANG=de_DE gives the invariant culture, not German.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return FromLocaleName(value);
    }
    return Invariant();
}

}  // namespace owie
