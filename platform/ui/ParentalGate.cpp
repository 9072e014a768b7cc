#include "platform/ui/ParentalGate.h"

#include <algorithm>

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
    // Game time before which a new gate is refused; set by a wrong answer.
    double restUntil = -1;
    // Each wrong answer in a row doubles the next rest, so a child tapping on and on gets a
    // try only now and then; a grown-up's right answer starts again from the shortest.
    int wrongInARow = 0;
};

GateState& S() {
    return EngineContext::Current().Service<GateState>();
}

Ref<ParentalGate>& OpenGate() {
    return S().open;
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
    if (OpenGate()) CloseOverlay(&OpenGate()->Object());
    OpenGate() = nullptr;
    RestUntil() = -1;
    WrongInARow() = 0;
    ForgetStoredRest();
}

void ParentalGate::Resume() {
    if (OpenGate()) CloseOverlay(&OpenGate()->Object());
    OpenGate() = nullptr;
    RestUntil() = -1;
    auto& prefs = Prefs();
    WrongInARow() = std::max(0, prefs.GetInt(kWrongInARowKey));
    auto from = ParseExact(prefs.GetString(kRestFromKey), kInstantPattern, Culture::Invariant());
    if (!from) return;
    double rest = std::clamp(static_cast<double>(prefs.GetFloat(kRestSecondsKey)), 0.0,
                             kLongestRestSeconds);
    // A clock set back (a rest that seems to begin in the future) still rests no longer than
    // the rest's own length from now.
    double elapsed = std::max(0.0, (LocalClock::UtcNow() - *from).TotalSeconds());
    if (elapsed < rest) RestUntil() = Time::GameTime() + (rest - elapsed);
}

double ParentalGate::RestLeft() {
    return std::max(0.0, RestUntil() - Time::GameTime());
}

bool ParentalGate::Ask(const std::string& url, std::function<void()> pass, Done done) {
    if (IsOpen()) {
        Log::Info("The parents' gate is already up");
        return false;
    }
    if (Time::GameTime() < RestUntil()) {
        Log::Info("The parents' gate rests after a wrong answer");
        return false;
    }
    SceneObject* overlay = OpenOverlay("Gate", "ParentalGate");
    auto* gate = overlay ? overlay->GetComponent<ParentalGate>() : nullptr;
    if (!gate) {
        if (overlay) CloseOverlay(overlay);
        Log::Error("The parents' gate could not be shown, so " + url + " stays closed");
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
        ForgetStoredRest();
    } else {
        Log::Info("Wrong answer at the parents' gate");
        double rest = RestAfterWrongAnswers(++WrongInARow());
        RestUntil() = Time::GameTime() + rest;
        StoreRest(rest, WrongInARow());
    }
    Finish(correct_);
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

void ParentalGate::RegisterType(TypeRegistry& registry) {
    registry.Add<ParentalGate>("ParentalGate")
        .Operation("Digit", &ParentalGate::Digit)
        .Operation("Close", &ParentalGate::Close);
}

}  // namespace owie
