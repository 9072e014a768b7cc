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

// The grown-ups' gate in front of every link out of the game. It asks for three digits
// written out as words ("seven two five"), drawn anew each time, on a number pad: a grown-up
// passes in seconds, a child who cannot read yet does not pass by chance. A wrong answer, the
// close button or a tap beside the card closes it, and after a wrong answer it rests for a
// while (longer after each wrong answer in a row), so that tapping on and on gives few tries.
// It answers as it goes: a wrong answer shakes the card and runs `onWrongAnswer` (the scene's
// sound) before it closes, and asked again while it rests it shows a clock that empties as
// the rest runs out ("Card/Rest", in place of the question and the pad).
class ParentalGate final : public Component {
public:
    using Done = std::function<void(bool passed)>;

    std::vector<OperationBinding> onWrongAnswer;

    // Puts the gate up for `url`; `pass` runs once an adult has answered. Returns false while a
    // gate is already up, or while it rests (it shows its clock then, and passes nobody).
    static bool Ask(const std::string& url, std::function<void()> pass, Done done);
    static bool IsOpen();
    // The back key closes the gate that is up, as a decline; false when none is up.
    static bool CloseForBackKey();
    static void Reset();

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
    // Seconds left of the rest after a wrong answer (0 when none), and its whole length.
    static double RestLeft();
    static double RestLength();

    void OnDestroy() override;
    void OnFrame() override;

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
