#pragma once

#include <cstdint>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// The play-time reminder the grown-ups set in their corner (off, 15, 30 or 45 minutes of
// play). When the time is up the patient on screen yawns; at the next scene change, never in
// the middle of a task, the bedtime picture ("Bedtime" of the corner's templates) fades in
// with a lullaby, and the game waits on it until a grown-up passes the gate or the game is
// closed. The component sits on the picture.
class Bedtime : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    static constexpr const char* kMinutesKey = "PlayReminderMinutes";
    static int32_t Minutes();
    // Keeps the setting and counts the play time again from now.
    static void SetMinutes(int32_t minutes);
    // Play time since the count began (game seconds: time away does not count).
    static double PlayedSeconds();
    static bool Due();
    static bool IsUp();

    // Every frame of each scene's menu manager: the patient yawns once when the time is up.
    static void Frame();
    // When each scene's menu manager starts: the picture comes if the time is up.
    static void SceneOpened();

    void OnCreate() override;
    void OnDestroy() override;
    // The picture waits for a grown-up: it takes the back key and does nothing with it.
    void OnEnable() override;
    void OnDisable() override;
    bool OnBackKey() override { return true; }
    // Bound to the small grown-ups' button: the gate, then the game goes on.
    void GrownUpTapped();
    // Bound to the picture itself: a sleepy answer, so a child's tap is not ignored.
    void PictureTapped();

    static void ResetShared();

private:
    void GoOn();
    owie::Routine FadeIn(owie::Ref<owie::AudioSource> source, float to);
    static inline double countFrom_ = 0;
    static inline bool yawned_ = false;
};

}  // namespace game
