#include "platform/ui/ParentalGate.h"

#include <algorithm>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/scene/Overlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace owie {
namespace {

Ref<ParentalGate>& OpenGate() {
    static Ref<ParentalGate> gate;
    return gate;
}

// A gate shaking its head after a wrong answer, on its way out.
Ref<ParentalGate>& ShakingGate() {
    static Ref<ParentalGate> gate;
    return gate;
}

// Game time before which a new gate is refused; set by a wrong answer.
double& RestUntil() {
    static double until = -1;
    return until;
}

// Each wrong answer in a row doubles the next rest, so a child tapping on and on gets a try
// only now and then; a grown-up's right answer starts again from the shortest.
int& WrongInARow() {
    static int wrong = 0;
    return wrong;
}

// How long the rest that runs now lasts in all, for its clock.
double& RestTotal() {
    static double total = 0;
    return total;
}

void Show(SceneObject& gate, const char* path, bool shown) {
    if (SceneObject* o = gate.Find(path)) o->SetActive(shown);
}

}  // namespace

const char* ParentalGate::DigitWord(int digit) {
    static constexpr std::array<const char*, 10> words = {"zero", "one", "two",   "three", "four",
                                                          "five", "six", "seven", "eight", "nine"};
    return digit >= 0 && digit <= 9 ? words[static_cast<size_t>(digit)] : "";
}

double ParentalGate::RestAfterWrongAnswers(int inARow) {
    double rest = kFirstRestSeconds;
    for (int i = 1; i < inARow && rest < kLongestRestSeconds; ++i) rest *= 2;
    return std::min(rest, kLongestRestSeconds);
}

double ParentalGate::RestLeft() {
    return std::max(0.0, RestUntil() - Time::GameTime());
}

double ParentalGate::RestLength() {
    return RestTotal();
}

bool ParentalGate::IsOpen() {
    return static_cast<bool>(OpenGate());
}

bool ParentalGate::CloseForBackKey() {
    if (!OpenGate()) return false;
    OpenGate()->Close();
    return true;
}

void ParentalGate::Reset() {
    if (OpenGate()) CloseOverlay(&OpenGate()->Object());
    if (ShakingGate()) CloseOverlay(&ShakingGate()->Object());
    OpenGate() = nullptr;
    ShakingGate() = nullptr;
    RestUntil() = -1;
    RestTotal() = 0;
    WrongInARow() = 0;
}

bool ParentalGate::Ask(const std::string& url, std::function<void()> pass, Done done) {
    if (IsOpen()) {
        Log::Info("The parents' gate is already up");
        return false;
    }
    bool resting = Time::GameTime() < RestUntil();
    if (resting) Log::Info("The parents' gate rests after a wrong answer");
    SceneObject* overlay = OpenOverlay("Gate", "ParentalGate");
    auto* gate = overlay ? overlay->GetComponent<ParentalGate>() : nullptr;
    if (!gate) {
        if (overlay) CloseOverlay(overlay);
        Log::Error("The parents' gate could not be shown, so " + url + " stays closed");
        return false;
    }
    if (resting) {
        // The grown-up sees why nothing can be typed: the clock of the rest, emptying. The
        // request is refused now (the caller hears it from the false), so the card keeps no
        // callbacks.
        gate->resting_ = true;
        gate->ShowRest();
        OpenGate() = gate;
        return false;
    }
    std::string question;
    for (int& d : gate->answer_) {
        d = Random::Range(0, 10);
        question += (question.empty() ? "" : "  ") + std::string(DigitWord(d));
    }
    if (SceneObject* q = overlay->Find("Card/Question")) {
        if (auto* text = q->GetComponent<Text>()) text->text = question;
    }
    gate->pass_ = std::move(pass);
    gate->done_ = std::move(done);
    gate->ShowEntered();
    OpenGate() = gate;
    return true;
}

void ParentalGate::ShowEntered() {
    for (int i = 0; i < kDigits; ++i) {
        SceneObject* dot = Object().Find("Card/Slots/Slot" + std::to_string(i + 1) + "/Dot");
        if (auto* image = dot ? dot->GetComponent<Image>() : nullptr)
            image->SetEnabled(i < entered_);
    }
}

void ParentalGate::Digit(int32_t digit) {
    if (finished_ || entered_ >= kDigits) return;
    if (digit != answer_[static_cast<size_t>(entered_)]) correct_ = false;
    ++entered_;
    ShowEntered();
    if (entered_ < kDigits) return;
    if (correct_) {
        WrongInARow() = 0;
        Finish(true);
        return;
    }
    Log::Info("Wrong answer at the parents' gate");
    RestTotal() = RestAfterWrongAnswers(++WrongInARow());
    RestUntil() = Time::GameTime() + RestTotal();
    StartRoutine(ShakeAndClose());
}

// The answer is given at once (nothing opens); the card shakes its head before it goes.
Routine ParentalGate::ShakeAndClose() {
    finished_ = true;
    if (OpenGate().Get() == this) OpenGate() = nullptr;
    ShakingGate() = this;
    auto done = std::move(done_);
    pass_ = nullptr;
    for (const auto& call : onWrongAnswer) call.Invoke();
    if (done) done(false);
    SceneObject* card = Object().Find("Card");
    if (card) cardHome_ = card->LocalPosition();
    for (double t = 0; t < kShakeSeconds; t += Time::DeltaTime()) {
        Shake(t);
        co_await NextFrame();
    }
    CloseOverlay(&Object());
}

// Side to side, six times a second, dying away.
void ParentalGate::Shake(double t) {
    SceneObject* card = Object().Find("Card");
    if (!card) return;
    double swing = 30 * std::sin(2 * 3.14159265358979 * 6 * t) * (1 - t / kShakeSeconds);
    card->SetLocalPosition(cardHome_ + Vec3{static_cast<float>(swing), 0, 0});
}

void ParentalGate::ShowRest() {
    Show(Object(), "Card/Question", false);
    Show(Object(), "Card/Slots", false);
    Show(Object(), "Card/Keys", false);
    Show(Object(), "Card/Rest", true);
    OnFrame();
}

void ParentalGate::OnFrame() {
    if (!resting_ || finished_) return;
    double left = RestLeft();
    if (SceneObject* fill = Object().Find("Card/Rest/Clock/Fill")) {
        if (auto* image = fill->GetComponent<Image>())
            image->SetFillAmount(RestLength() > 0 ? static_cast<float>(left / RestLength()) : 0.0f);
    }
    // The rest is over: the card goes, and the next try asks the question.
    if (left <= 0) Finish(false);
}

void ParentalGate::Close() {
    Finish(false);
}

void ParentalGate::Finish(bool passed) {
    if (finished_) return;
    finished_ = true;
    if (OpenGate().Get() == this) OpenGate() = nullptr;
    CloseOverlay(&Object());
    auto pass = std::move(pass_);
    auto done = std::move(done_);
    if (passed && pass) pass();
    if (done) done(passed);
}

// A scene change or shutdown that takes the gate away counts as a decline.
void ParentalGate::OnDestroy() {
    if (!finished_) {
        finished_ = true;
        if (OpenGate().Get() == this) OpenGate() = nullptr;
        if (done_) done_(false);
    }
}

}  // namespace owie
