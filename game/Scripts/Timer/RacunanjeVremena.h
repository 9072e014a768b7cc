#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock/Culture.h"
#include "platform/clock/DateTime.h"
#include "platform/core/Component.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// The two patient countdowns (2 hours and 24 hours). They run down every frame, and on pause
// and quit they are stored with the time, so the time spent away (closed or in the background)
// counts too. Its object lives as long as the process, so the countdowns run in every scene. A
// resume takes the time spent in the background off both countdowns, whichever scene is
// showing. They count in double precision: a float near 86,400 loses a quarter of each 1/60 s.
class RacunanjeVremena : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    static inline double VremeBrojaca = 0;
    static inline double VremeBrojaca2 = 0;
    owie::DateTime VremeQuitDateTime;
    owie::DateTime VremeResumeDateTime;
    std::string VremeQuitString;
    std::string VremeResumeString;
    static inline std::string Vreme;
    int32_t ProveriVreme = 0;
    std::string sati, minuti, sekunde;
    std::string UkupnoSek;
    int32_t satiInt = 0, minutiInt = 0, sekundeInt = 0;
    static inline int32_t UkupnoSekundi = 0;
    static inline int32_t waitTimeInSeconds = 7200;
    static inline int32_t waitTimeInSeconds2 = 86400;
    // Whether the countdowns are kept at all: a scene opened on its own (--scene) has no timer,
    // and its locks then stay shut rather than read a countdown of 0.
    static inline bool counting = false;
    // Writes the quit time: the invariant culture until a stored time has been read.
    const owie::Culture* format = &owie::Culture::Invariant();

    void OnCreate() override;
    void OnFrame() override;
    void OnPause(bool paused) override;
    void OnQuit() override;
    void OnDestroy() override { counting = false; }

    // Seconds in a time-away text "[-][d.]hh:mm:ss". A leading minus makes the whole span
    // negative, days included. Nullopt when the text is not of that form.
    static std::optional<int32_t> SecondsIn(const std::string& vreme);
    // A countdown after `secondsAway`: run out when away longer than its length less 2 s.
    // Time away below zero (a quit time after now: the clock was set back) counts as none, so
    // a wait never grows past what was left.
    static double AfterTimeAway(double countdown, int32_t fullLength, int32_t secondsAway);
    static void ResetShared();

private:
    void Store();
    // The stored countdowns, less the time since the stored quit time.
    void CatchUp(bool onStart);
    // Time away since the stored quit time into `Vreme` and `UkupnoSekundi`; false (and 0 s
    // away) when the stored time cannot be read.
    bool MeasureTimeAway(bool onStart);
};

}  // namespace game
