#pragma once

#include <optional>
#include <string>

#include "platform/clock/Culture.h"
#include "platform/clock/DateTime.h"

namespace game {

// When the game was last left. "VremeQuit" keeps it as text in a culture's form, which earlier
// versions read and write; beside it go the same instant in UTC and the name of the culture the
// text is in, so that a trip across time zones, a change of summer time or of culture moves no
// wait and no reward. Files that have only the text are read from it as local time.
class QuitTime {
public:
    static constexpr const char* kTextKey = "VremeQuit";
    static constexpr const char* kUtcKey = "VremeQuitUtc";
    static constexpr const char* kCultureKey = "VremeQuitCulture";

    enum class Form { Full, General };
    // The present instant, the text in `form` of `culture`; returns the text.
    static std::string Store(Form form, const owie::Culture& culture);
    static bool Stored();
    // The stored instant in UTC, to the second; nullopt when nothing can be read.
    static std::optional<owie::DateTime> StoredUtc();

    // Text the game wrote under some culture, as local time: read in `writer`'s forms when it
    // is known, else the present culture's reading unless that is after `now`, else the latest
    // reading of any culture that is not after `now` (or the earliest, if all are).
    static std::optional<owie::DateTime> ReadText(const std::string& text,
                                                  const owie::Culture* writer,
                                                  owie::DateTime now);
    // "2026-03-04T19:30:15Z".
    static std::string UtcText(owie::DateTime utc);
    static std::optional<owie::DateTime> ParseUtc(const std::string& text);
};

}  // namespace game
