/*
 * Stores a moment twice, as local text in a culture's format and as fixed UTC text, and reads it
 * back as UTC. Reading prefers the UTC text, which has one meaning everywhere. Only without a
 * readable one does it interpret the local text, first by the culture noted beside it, then by the
 * best guess among all cultures.
 */
#include "game/Scripts/Timer/QuitTime.h"

#include "platform/clock/DateFormat.h"
#include "platform/clock/LocalClock.h"
#include "platform/store/PreferenceStore.h"

namespace game {
namespace {

constexpr const char* kUtcPattern = "yyyy-MM-dd'T'HH:mm:ss'Z'";

std::optional<owie::DateTime> InForms(const std::string& text, const owie::Culture& c) {
    if (auto t = owie::ParseExact(text, c.FullDateTimePattern(), c)) return t;
    return owie::ParseExact(text, c.GeneralPattern(), c);
}

}  // namespace

std::string QuitTime::Store(Form form, const owie::Culture& culture) {
    // Cut to whole seconds before the conversion, so the local and UTC texts name the same second;
    // the UTC pattern has no room for fractions.
    const owie::DateTime utc = owie::LocalClock::UtcNow().TruncatedToSeconds();
    const owie::DateTime local = owie::LocalClock::ToLocal(utc);
    std::string text = form == Form::Full ? owie::ToFullString(local, culture)
                                          : owie::ToGeneralString(local, culture);
    owie::Prefs().SetString(kTextKey, text);
    owie::Prefs().SetString(kUtcKey, UtcText(utc));
    // An empty name would read back as "writer unknown", so the invariant culture gets a word of
    // its own.
    owie::Prefs().SetString(kCultureKey, culture.name.empty() ? "invariant" : culture.name);
    return text;
}

bool QuitTime::Stored() {
    return owie::Prefs().HasKey(kTextKey) || owie::Prefs().HasKey(kUtcKey);
}

std::optional<owie::DateTime> QuitTime::StoredUtc() {
    if (auto utc = ParseUtc(owie::Prefs().GetString(kUtcKey))) return utc;
    if (!owie::Prefs().HasKey(kTextKey)) return std::nullopt;
    const std::string writer = owie::Prefs().GetString(kCultureKey);
    auto local = ReadText(owie::Prefs().GetString(kTextKey),
                          writer.empty() ? nullptr : owie::Culture::Find(writer),
                          owie::LocalClock::Now());
    if (!local) return std::nullopt;
    return owie::LocalClock::ToUtc(local->TruncatedToSeconds());
}

std::optional<owie::DateTime> QuitTime::ReadText(const std::string& text,
                                                 const owie::Culture* writer,
                                                 owie::DateTime now) {
    if (writer) {
        // The writer's own format settles the meaning, so this reading is taken even if it lies
        // after `now`.
        if (auto t = InForms(text, *writer)) return t;
    }
    // Most often the culture has not changed since the text was written.
    if (auto t = InForms(text, owie::Culture::Current()); t && *t <= now) return t;
    // "03/04/2026" reads differently in different cultures: the latest reading not after now.
    std::optional<owie::DateTime> best;
    // Ranks readings: any past one beats any future one, the latest past one wins, and among
    // future ones the earliest. On 10 March 2026, "03/04/2026" may be 4 March or 3 April; 4 March
    // wins because it has passed.
    auto consider = [&](std::optional<owie::DateTime> t) {
        if (!t) return;
        bool past = *t <= now;
        bool bestPast = best && *best <= now;
        if (!best || (past && (!bestPast || *t > *best)) || (!past && !bestPast && *t < *best))
            best = t;
    };
    for (const owie::Culture& c : owie::Culture::All()) {
        consider(owie::ParseExact(text, c.FullDateTimePattern(), c));
        consider(owie::ParseExact(text, c.GeneralPattern(), c));
    }
    // The looser parse is a last resort, for text that fits no culture's exact formats.
    if (!best) consider(owie::Parse(text, owie::Culture::Current()));
    return best;
}

std::string QuitTime::UtcText(owie::DateTime utc) {
    return owie::Format(utc, kUtcPattern, owie::Culture::Invariant());
}

std::optional<owie::DateTime> QuitTime::ParseUtc(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return owie::ParseExact(text, kUtcPattern, owie::Culture::Invariant());
}

}  // namespace game
