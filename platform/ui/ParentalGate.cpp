#include "platform/ui/ParentalGate.h"

#include <algorithm>

#include <cmath>

#include "platform/core/EngineContext.h"
#include "platform/core/Input.h"
#include "platform/clock/DateFormat.h"
#include "platform/clock/LocalClock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/scene/Overlay.h"
#include "platform/ui/Canvas.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace owie {
namespace {

struct GateState {
    Ref<ParentalGate> open;
    // A gate shaking its head after a wrong answer, on its way out.
    Ref<ParentalGate> shaking;
    // Game time before which a new gate is refused; set by a wrong answer.
    double restUntil = -1;
    // Each wrong answer in a row doubles the next rest, so a child tapping on and on gets a
    // try only now and then; a grown-up's right answer starts again from the shortest.
    int wrongInARow = 0;
    // How long the rest that runs now lasts in all, for its clock.
    double restTotal = 0;
};

GateState& S() {
    return EngineContext::Current().Service<GateState>();
}

Ref<ParentalGate>& OpenGate() {
    return S().open;
}

Ref<ParentalGate>& ShakingGate() {
    return S().shaking;
}

double& RestUntil() {
    return S().restUntil;
}

int& WrongInARow() {
    return S().wrongInARow;
}

// In UTC, so a family that travels between zones keeps the rest as long as it was.
constexpr const char* kInstantPattern = "yyyy-MM-dd'T'HH:mm:ss'Z'";

void StoreRest(double seconds, int wrongInARow) {
    auto& prefs = Prefs();
    prefs.SetString(ParentalGate::kRestFromKey,
                    Format(LocalClock::UtcNow(), kInstantPattern, Culture::Invariant()));
    prefs.SetFloat(ParentalGate::kRestSecondsKey, static_cast<float>(seconds));
    prefs.SetInt(ParentalGate::kWrongInARowKey, wrongInARow);
    prefs.Save();
}

void ForgetStoredRest() {
    auto& prefs = Prefs();
    if (!prefs.HasKey(ParentalGate::kRestFromKey) && !prefs.HasKey(ParentalGate::kWrongInARowKey))
        return;
    for (const char* key : {ParentalGate::kRestFromKey, ParentalGate::kRestSecondsKey,
                            ParentalGate::kWrongInARowKey})
        prefs.DeleteKey(key);
    prefs.Save();
}

double& RestTotal() {
    return S().restTotal;
}

// The gate's cards taken down and the rest this run counts forgotten.
void CloseAndForgetRest() {
    if (OpenGate()) CloseOverlay(&OpenGate()->Object());
    if (ShakingGate()) CloseOverlay(&ShakingGate()->Object());
    OpenGate() = nullptr;
    ShakingGate() = nullptr;
    RestUntil() = -1;
    RestTotal() = 0;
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
    // The rests are 30, 60, 120, 240 and 480 seconds, then 900 from the sixth wrong answer on,
    // where 960 is cut to the longest rest. The loop stops doubling once that limit is reached,
    // however long the run.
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

void ParentalGate::OnEnable() {
    auto* canvas = Object().GetComponent<Canvas>();
    Input::AddBackKeyTaker(*this, canvas ? canvas->sortingOrder : 0);
}

void ParentalGate::OnDisable() {
    Input::RemoveBackKeyTaker(*this);
}

bool ParentalGate::OnBackKey() {
    if (OpenGate().Get() != this) return false;
    Close();
    return true;
}

void ParentalGate::Reset() {
    CloseAndForgetRest();
    WrongInARow() = 0;
    ForgetStoredRest();
}

void ParentalGate::Resume() {
    CloseAndForgetRest();
    auto& prefs = Prefs();
    WrongInARow() = std::max(0, prefs.GetInt(kWrongInARowKey));
    auto from = ParseExact(prefs.GetString(kRestFromKey), kInstantPattern, Culture::Invariant());
    if (!from) return;
    double rest = std::clamp(static_cast<double>(prefs.GetFloat(kRestSecondsKey)), 0.0,
                             kLongestRestSeconds);
    // A clock set back (a rest that seems to begin in the future) still rests no longer than
    // the rest's own length from now.
    double elapsed = std::max(0.0, (LocalClock::UtcNow() - *from).TotalSeconds());
    if (elapsed < rest) {
        RestUntil() = Time::GameTime() + (rest - elapsed);
        RestTotal() = rest;
    }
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

// Shows the dots of the first entered_ slots and hides the others, so the call from Ask, at 0,
// clears them all. A slot missing from the overlay is skipped.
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
        ForgetStoredRest();
        Finish(true);
        return;
    }
    Log::Info("Wrong answer at the parents' gate");
    RestTotal() = RestAfterWrongAnswers(++WrongInARow());
    RestUntil() = Time::GameTime() + RestTotal();
    StoreRest(RestTotal(), WrongInARow());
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
    double t = 0;
    while (t < kShakeSeconds) {
        Shake(t);
        co_await NextFrame();
        t += Time::DeltaTime();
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
    // Set before the overlay closes, so that an OnDestroy during the closing does not report a
    // second result.
    finished_ = true;
    if (OpenGate().Get() == this) OpenGate() = nullptr;
    CloseOverlay(&Object());
    auto pass = std::move(pass_);
    auto done = std::move(done_);
    // The callbacks run last, when this gate no longer counts as open, so either may call Ask
    // again.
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

void ParentalGate::RegisterType(TypeRegistry& registry) {
    registry.Add<ParentalGate>("ParentalGate")
        .Field("onWrongAnswer", &ParentalGate::onWrongAnswer)
        .Operation("Digit", &ParentalGate::Digit)
        .Operation("Close", &ParentalGate::Close);
}

}  // namespace owie
