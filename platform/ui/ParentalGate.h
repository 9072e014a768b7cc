#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scene/OperationBinding.h"

namespace owie {

class TypeRegistry;

// The grown-ups' gate in front of every link out of the game. It asks for three digits
// written out as words ("seven two five"), drawn anew each time, on a number pad: a grown-up
// passes in seconds, a child who cannot read yet does not pass by chance. A wrong answer, the
// close button or a tap beside the card closes it, and after a wrong answer it rests for a
// while (longer after each wrong answer in a row), so that tapping on and on gives few tries.
// It answers as it goes: a wrong answer shakes the card and runs `onWrongAnswer` (the scene's
// sound) before it closes, and asked again while it rests it shows a clock that empties as
// the rest runs out ("Card/Rest", in place of the question and the pad).
// The rest is kept in the preferences as the wall-clock instant it began and its length, so
// closing and opening the game does not end it.
class ParentalGate final : public Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);

    using Done = std::function<void(bool passed)>;

    std::vector<OperationBinding> onWrongAnswer;

    // Puts the gate up for `url`; `pass` runs once an adult has answered. Returns false while a
    // gate is already up, or while it rests (it shows its clock then, and passes nobody).
    static bool Ask(const std::string& url, std::function<void()> pass, Done done);
    static bool IsOpen();
    // No gate up and none resting; the stored rest is forgotten too (a clean start for tests).
    static void Reset();
    // A new run of the game: no gate up, and a rest stored by an earlier run goes on for what
    // is left of it by the local clock.
    static void Resume();
    // Game seconds until a new gate may be shown (0 when it is not resting), and the whole
    // length of the rest that runs.
    static double RestLeft();
    static double RestLength();

    // Bound to the pad's keys, the close button and the shade beside the card.
    void Digit(int32_t digit);
    void Close();

    const std::array<int, 3>& Answer() const { return answer_; }
    static const char* DigitWord(int digit);

    static constexpr int kDigits = 3;
    static constexpr double kShakeSeconds = 0.6;
    static constexpr double kFirstRestSeconds = 30;
    static constexpr double kLongestRestSeconds = 15 * 60;
    static double RestAfterWrongAnswers(int inARow);
    // Where the rest is kept: when it began (UTC, "yyyy-MM-ddTHH:mm:ssZ"), its length in
    // seconds, and the wrong answers in a row that made it.
    static constexpr const char* kRestFromKey = "ParentalGateRestFrom";
    static constexpr const char* kRestSecondsKey = "ParentalGateRestSeconds";
    static constexpr const char* kWrongInARowKey = "ParentalGateWrongInARow";

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame() override;
    // The back key closes the gate that is up, as a decline.
    bool OnBackKey() override;

    bool Resting() const { return resting_; }

private:
    void Finish(bool passed);
    void ShowEntered();
    void ShowRest();
    Routine ShakeAndClose();
    void Shake(double t);

    std::array<int, kDigits> answer_{};
    int entered_ = 0;
    bool correct_ = true;
    std::function<void()> pass_;
    Done done_;
    bool finished_ = false;
    bool resting_ = false;
    Vec3 cardHome_;
};

}  // namespace owie
