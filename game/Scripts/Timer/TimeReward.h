#pragma once

#include <cstdint>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/clock/Culture.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// The wait on a timed patient lock ("Character6": countdown 1, "Character7": countdown 2). It
// shows the time left, as text and as a clock ring that fills up, and when the wait is over it
// opens the lock, marks the patient's slot unlocked in "Deca" and, a second later, lets the
// carousel select the patient. The opening is the child's moment: its animation and sound wait
// until the card is on screen (a lock that opens while the strip shows other patients opens
// when it comes in).
class TimeReward : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    static inline double VremeBrojaca = 0;
    float VremeZaOduzimanje = 0;
    int32_t Minuti = 0, Sekunde = 0, Sati = 0;
    const owie::Culture* format = &owie::Culture::Invariant();
    static inline bool PokupiTimeNagradu = false;
    owie::Ref<owie::Text> rewardTextHolder;
    owie::Ref<owie::Animator> rewardObjectAnim;
    bool characterUnlocked = false;
    int32_t characterIndex = 0;
    owie::Ref<owie::SceneObject> timerCharacter;
    // Children cannot read the digits: this filled image grows round as the wait runs out.
    owie::Ref<owie::Image> clockFill;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPause(bool paused) override;
    // The collect action, bound in the scene.
    void PokupiNagradu();

    // "Time to unlock \n" and the time left as hh:mm:ss.
    static std::string CountdownText(int32_t seconds);
    static constexpr int32_t kUnlockedFontSize = 50;
    static constexpr int32_t kCollectedFontSize = 22;
    static void ResetShared();

private:
    void TakeCountdown();
    // Plays the opening once it is due and the card is on screen.
    void CelebrateWhenSeen();
    bool CardOnScreen() const;
    bool celebrationDue_ = false;
    void ShowClock() const;
    void UnlockSequence(bool onlyIfNotShown);
    owie::Routine ReleaseLock();
};

}  // namespace game
