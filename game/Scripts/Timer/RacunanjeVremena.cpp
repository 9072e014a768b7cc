#include "game/Scripts/Timer/RacunanjeVremena.h"

#include <algorithm>
#include <charconv>
#include <limits>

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

std::optional<int64_t> Number(std::string_view text) {
    int64_t v = 0;
    if (text.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0) return std::nullopt;
    return v;
}

}  // namespace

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
    total = std::min<int64_t>(total, std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(negative ? -total : total);
}

std::optional<owie::DateTime> RacunanjeVremena::ReadQuitTime(const std::string& text,
                                                             owie::DateTime now) {
    std::optional<owie::DateTime> best;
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
    if (!best) consider(owie::Parse(text, owie::Culture::Current()));
    return best;
}

float RacunanjeVremena::AfterTimeAway(float countdown, int32_t fullLength, int32_t secondsAway) {
    if (static_cast<float>(secondsAway) > static_cast<float>(fullLength - 2)) return 0;
    float left = countdown - static_cast<float>(secondsAway);
    if (secondsAway < 0) left = std::max(countdown, std::min(left, static_cast<float>(fullLength)));
    return left;
}

void RacunanjeVremena::OnCreate() {
    counting = true;
    format = &owie::Culture::Invariant();
    waitTimeInSeconds = 7200;
    waitTimeInSeconds2 = 86400;
    if (!Prefs().HasKey("VremeQuit")) {
        VremeBrojaca = static_cast<float>(waitTimeInSeconds);
        VremeBrojaca2 = static_cast<float>(waitTimeInSeconds2);
        return;
    }
    VremeBrojaca = Prefs().GetFloat("VremeBrojaca");
    VremeBrojaca2 = Prefs().GetFloat("VremeBrojaca2");
    format = &owie::Culture::Current();
    MeasureTimeAway(true);
    VremeBrojaca = AfterTimeAway(VremeBrojaca, waitTimeInSeconds, UkupnoSekundi);
    VremeBrojaca2 = AfterTimeAway(VremeBrojaca2, waitTimeInSeconds2, UkupnoSekundi);
}

bool RacunanjeVremena::MeasureTimeAway(bool onStart) {
    owie::DateTime now = owie::LocalClock::Now().TruncatedToSeconds();
    VremeResumeString = owie::ToFullString(now, *format);
    VremeResumeDateTime = now;
    VremeQuitString = Prefs().GetString("VremeQuit");
    auto quit = ReadQuitTime(VremeQuitString, now);
    if (!quit) {
        // Hand-edited or damaged: the countdowns go on from where they were stored.
        Log::Warning("RacunanjeVremena: the stored quit time \"" + VremeQuitString +
                     "\" cannot be read; no time away is counted");
        Vreme = "00:00:00";
        UkupnoSekundi = 0;
        UkupnoSek = std::to_string(0);
        return false;
    }
    VremeQuitDateTime = quit->TruncatedToSeconds();
    owie::TimeSpan away = VremeResumeDateTime - VremeQuitDateTime;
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
        sati = std::to_string(away.Days() * 24 + away.Hours());
        if (onStart) Log::Info("UkupnoSek sati posle konverzije iz dana:" + sati);
    }
    UkupnoSekundi = SecondsIn(Vreme).value_or(0);
    satiInt = UkupnoSekundi / 3600;
    minutiInt = UkupnoSekundi / 60 % 60;
    sekundeInt = UkupnoSekundi % 60;
    UkupnoSek = std::to_string(UkupnoSekundi);
    return true;
}

void RacunanjeVremena::OnFrame() {
    float dt = owie::Time::DeltaTime();
    VremeBrojaca -= dt;
    VremeBrojaca2 -= dt;
}

void RacunanjeVremena::Store() {
    VremeQuitString = owie::ToFullString(owie::LocalClock::Now(), *format);
    Prefs().SetString("VremeQuit", VremeQuitString);
    Prefs().SetFloat("VremeBrojaca", VremeBrojaca);
    Prefs().SetFloat("VremeBrojaca2", VremeBrojaca2);
    Prefs().SetInt("ProveriVreme", 1);
    Prefs().Save();
}

void RacunanjeVremena::OnPause(bool paused) {
    if (paused) {
        Store();
        return;
    }
    ProveriVreme = Prefs().GetInt("ProveriVreme");
    if (ProveriVreme != 1) return;
    format = &owie::Culture::Current();
    MeasureTimeAway(false);
    // Taken off here, once, whichever scene is showing; the locks only show the result.
    VremeBrojaca = AfterTimeAway(VremeBrojaca, waitTimeInSeconds, UkupnoSekundi);
    VremeBrojaca2 = AfterTimeAway(VremeBrojaca2, waitTimeInSeconds2, UkupnoSekundi);
}

void RacunanjeVremena::OnQuit() {
    Store();
}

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
