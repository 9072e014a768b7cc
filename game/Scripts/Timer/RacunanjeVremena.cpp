/*
 * Restores two countdowns from preferences, takes off the seconds between the stored quit instant
 * and now, and then runs them down by frame time. Start and resume both go through CatchUp, which
 * loads the stored values, lets MeasureTimeAway set the shared UkupnoSekundi and only then applies
 * AfterTimeAway to each countdown. Pause and quit both write through Store, so the countdowns and
 * the quit time on file describe the same moment. The countdowns are static, and the locks read
 * them directly.
 */
#include "game/Scripts/Timer/RacunanjeVremena.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "game/Scripts/Timer/QuitTime.h"
#include "platform/clock/DateFormat.h"
#include "platform/clock/LocalClock.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/PreferenceStore.h"

namespace game {

using owie::Log;
using owie::Prefs;

namespace {

// The whole piece must be one non-negative number. from_chars stops quietly at the first odd
// character, so the end is compared too: "12x" gives nullopt, as do an empty piece, "-5" and a
// number too big for int64.
std::optional<int64_t> Number(std::string_view text) {
    int64_t v = 0;
    if (text.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0) return std::nullopt;
    return v;
}

}  // namespace

// Splits at exactly two colons, then splits the first part at an optional dot. "1.02:03:04" gives
// 86400 + 7200 + 180 + 4 = 93784. Minutes and seconds are not held below 60, so "00:75:00" counts
// as 4500.
std::optional<int32_t> RacunanjeVremena::SecondsIn(const std::string& vreme) {
    std::string_view text = vreme;
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    size_t c1 = text.find(':');
    size_t c2 = c1 == std::string_view::npos ? c1 : text.find(':', c1 + 1);
    if (c2 == std::string_view::npos || text.find(':', c2 + 1) != std::string_view::npos)
        return std::nullopt;
    std::string_view hoursPart = text.substr(0, c1);
    auto minutes = Number(text.substr(c1 + 1, c2 - c1 - 1));
    auto seconds = Number(text.substr(c2 + 1));
    std::optional<int64_t> days = 0, hours;
    size_t dot = hoursPart.find('.');
    if (dot == std::string_view::npos) {
        hours = Number(hoursPart);
    } else {
        days = Number(hoursPart.substr(0, dot));
        hours = Number(hoursPart.substr(dot + 1));
    }
    if (!days || !hours || !minutes || !seconds) return std::nullopt;
    // Years away would overflow the seconds; anything past the longest wait is the same.
    int64_t total =
        std::min<int64_t>(*days, 100000) * 86400 + *hours * 3600 + *minutes * 60 + *seconds;
    // Capped before the sign is put back, so both the positive and the negative result fit in
    // int32_t.
    total = std::min<int64_t>(total, std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(negative ? -total : total);
}

// For a wait of 7200, 7198 seconds away are still subtracted, while 7199 end the wait whatever was
// left. The difference may fall below zero, which the locks read as a wait that is over.
double RacunanjeVremena::AfterTimeAway(double countdown, int32_t fullLength,
                                       int32_t secondsAway) {
    if (secondsAway <= 0) return countdown;
    if (static_cast<float>(secondsAway) > static_cast<float>(fullLength - 2)) return 0;
    return countdown - secondsAway;
}

void RacunanjeVremena::OnCreate() {
    counting = true;
    format = &owie::Culture::Invariant();
    waitTimeInSeconds = 7200;
    waitTimeInSeconds2 = 86400;
    if (!QuitTime::Stored()) {
        VremeBrojaca = waitTimeInSeconds;
        VremeBrojaca2 = waitTimeInSeconds2;
        return;
    }
    format = &owie::Culture::Current();
    CatchUp(true);
}

// The stored values replace those in memory before the subtraction. The time away is measured from
// the stored quit time, so it may only be taken off countdowns saved with that time.
void RacunanjeVremena::CatchUp(bool onStart) {
    VremeBrojaca = Prefs().GetFloat("VremeBrojaca");
    VremeBrojaca2 = Prefs().GetFloat("VremeBrojaca2");
    MeasureTimeAway(onStart);
    VremeBrojaca = AfterTimeAway(VremeBrojaca, waitTimeInSeconds, UkupnoSekundi);
    VremeBrojaca2 = AfterTimeAway(VremeBrojaca2, waitTimeInSeconds2, UkupnoSekundi);
}

bool RacunanjeVremena::MeasureTimeAway(bool onStart) {
    // Whole seconds on both sides keep a fraction out of the span's text. SecondsIn takes only
    // digits after the last colon and would otherwise reject the text, which then counts as no
    // time away.
    const owie::DateTime nowUtc = owie::LocalClock::UtcNow().TruncatedToSeconds();
    VremeResumeDateTime = owie::LocalClock::ToLocal(nowUtc);
    VremeResumeString = owie::ToFullString(VremeResumeDateTime, *format);
    VremeQuitString = Prefs().GetString(QuitTime::kTextKey);
    auto quitUtc = QuitTime::StoredUtc();
    if (!quitUtc) {
        // Hand-edited or damaged: the countdowns go on from where they were stored.
        Log::Warning("RacunanjeVremena: the stored quit time \"" + VremeQuitString +
                     "\" cannot be read; no time away is counted");
        Vreme = "00:00:00";
        UkupnoSekundi = 0;
        UkupnoSek = std::to_string(0);
        return false;
    }
    VremeQuitDateTime = owie::LocalClock::ToLocal(*quitUtc);
    // Measured between the two instants, so a change of zone or of summer time costs nothing.
    owie::TimeSpan away = nowUtc - *quitUtc;
    Vreme = away.ToString();
    if (onStart) Log::Info("Duration: " + Vreme);

    size_t c1 = Vreme.find(':');
    size_t c2 = Vreme.find(':', c1 + 1);
    std::string hoursPart = Vreme.substr(0, c1);
    minuti = Vreme.substr(c1 + 1, c2 - c1 - 1);
    sekunde = Vreme.substr(c2 + 1);
    size_t dot = hoursPart.find('.');
    if (onStart) Log::Info(std::string("duzina:") + (dot == std::string::npos ? "1" : "2"));
    sati = hoursPart;
    if (dot != std::string::npos) {
        // Whole days are folded into the hours, so one day and two hours show as 26.
        sati = std::to_string(away.Days() * 24 + away.Hours());
        if (onStart) Log::Info("UkupnoSek sati posle konverzije iz dana:" + sati);
    }
    // A quit time after now (the clock was set back) is no time away.
    UkupnoSekundi = std::max(SecondsIn(Vreme).value_or(0), 0);
    satiInt = UkupnoSekundi / 3600;
    minutiInt = UkupnoSekundi / 60 % 60;
    sekundeInt = UkupnoSekundi % 60;
    UkupnoSek = std::to_string(UkupnoSekundi);
    return true;
}

// There is no floor at zero: a finished countdown keeps falling until it is restarted or loaded
// again.
void RacunanjeVremena::OnFrame() {
    double dt = owie::Time::DeltaTime();
    VremeBrojaca -= dt;
    VremeBrojaca2 -= dt;
}

void RacunanjeVremena::Store() {
    VremeQuitString = QuitTime::Store(QuitTime::Form::Full, *format);
    Prefs().SetFloat("VremeBrojaca", static_cast<float>(VremeBrojaca));
    Prefs().SetFloat("VremeBrojaca2", static_cast<float>(VremeBrojaca2));
    Prefs().SetInt("ProveriVreme", 1);
    Prefs().Save();
}

void RacunanjeVremena::OnPause(bool paused) {
    if (paused) {
        Store();
        return;
    }
    // Another window on the same file may have saved since the pause.
    Prefs().Refresh();
    ProveriVreme = Prefs().GetInt("ProveriVreme");
    // A collected reward leaves 0 here until the next Store. With that value a resume keeps the
    // running countdowns as they are.
    if (ProveriVreme != 1) return;
    format = &owie::Culture::Current();
    // Taken off here, once, whichever scene is showing; the locks only show the result. The
    // countdowns are the ones stored with the quit time, the last window's to leave.
    CatchUp(false);
}

void RacunanjeVremena::OnQuit() {
    Store();
}

// With counting off, a lock does not take the zeroed countdowns for finished waits.
void RacunanjeVremena::ResetShared() {
    VremeBrojaca = 0;
    VremeBrojaca2 = 0;
    Vreme.clear();
    UkupnoSekundi = 0;
    waitTimeInSeconds = 7200;
    waitTimeInSeconds2 = 86400;
    counting = false;
}

void RacunanjeVremena::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<RacunanjeVremena>("RacunanjeVremena");
}

}  // namespace game
