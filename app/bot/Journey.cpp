/*
 * Plays a run of treatments through the real screens by feeding pointer input, one frame at a
 * time. The work sits in a queue of small actions: Step() runs the front one, and an action that
 * returns false stays at the front for the next frame. Plans are built late, since an action looks
 * at the scene when its turn comes and pushes what it decided ahead of the rest, so menu, carousel
 * and treatment chain into each other. During a treatment the queue stands still while a Bot
 * plays. Random choices come from one seeded generator, and a failure empties the queue, which
 * ends the run.
 */
#include "app/bot/Journey.h"

#include <algorithm>
#include <ostream>

#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/Level/EasyTouch.h"
#include "game/Scripts/ScrollRect/CharacterLock.h"
#include "game/Scripts/ScrollRect/ScrollRectSnapController.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiGroup.h"

namespace owie {
namespace {

using game::CharacterLock;
using game::ScrollRectSnapController;

const std::string& Scene() {
    return SceneManager::Get().ActiveScene().name;
}

SceneObject* Find(const std::string& path) {
    return World::HasCurrent() ? World::Current().Find(path) : nullptr;
}

// Gives {-1, -1} when the object or the main camera is missing; Tap reads a negative x as "nothing
// there".
Vec2 ScreenOf(const std::string& path) {
    SceneObject* o = Find(path);
    Camera* cam = Camera::Main();
    if (!o || !cam) return {-1, -1};
    Vec3 s = cam->WorldToScreenPoint(o->Position());
    return {s.x, s.y};
}

ScrollRectSnapController* Carousel() {
    SceneObject* content = Find("Canvas/Patients/Content");
    return content ? content->GetComponent<ScrollRectSnapController>() : nullptr;
}

// The loading screen is up: nothing on the screen takes a finger.
bool Covered() {
    // A missing holder, or one without a UiGroup, counts as not covered.
    SceneObject* holder = Find("Canvas/LoadingHolder");
    auto* group = holder ? holder->GetComponent<UiGroup>() : nullptr;
    return group && group->blocksRaycasts;
}

// Whether an object exists at this path tells if a reward is showing, both before its button is
// tapped and while waiting for it to go.
const char* kReward = "Canvas/DailyRewardHolder/DailyReward/AnimationHolder";
const char* kFinaleChoices = "Canvas/PopUps/PhotoPopup/AnimationHolder/Finale/Choices";

}  // namespace

// From here until the destructor, every line logged above or below Info level by anyone is kept as
// a warning, and a single one makes Succeeded() false. Say() logs through Log::Info for that
// reason: the journey's own notes must not count against it.
Journey::Journey(uint64_t seed, int patients) : rng_(seed), seed_(seed), patients_(patients) {
    sink_ = Log::AddSink([this](const LogLine& line) {
        if (line.level != LogLevel::Info) warnings_.push_back(line.text);
    });
}

// The sink holds a raw `this`, so it has to be gone before the members it writes to are.
Journey::~Journey() {
    Log::RemoveSink(sink_);
}

// The count of treated patients is checked as well because all_of is true for an empty list: a run
// that treated nobody would otherwise pass that test.
bool Journey::Succeeded() const {
    return finished_ && !failed_ && warnings_.empty() &&
           static_cast<int>(treated_.size()) == patients_ &&
           std::all_of(treatmentsSucceeded_.begin(), treatmentsSucceeded_.end(),
                       [](bool ok) { return ok; });
}

void Journey::Say(const std::string& line) {
    lines_.push_back(line);
    Log::Info("journey: " + line);
}

// Clears the whole queue, so an action that calls this returns false right after; Step() sees
// failed_ and does not put it back. With the queue empty the run finishes in that same frame.
void Journey::Fail(const std::string& why) {
    failed_ = true;
    Say("gave up: " + why);
    plan_.clear();
}

// Goes through the list backwards so that it keeps its order at the front: pushing {A, B} onto a
// queue holding C gives A, B, C.
void Journey::PushFront(std::vector<Action> actions) {
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) plan_.push_front(std::move(*it));
}

void Journey::Step() {
    if (finished_) return;
    if (treatment_) {
        // The bot has the frame to itself until it finishes. Its result and lines are copied out
        // before the reset destroys it, and then the queue resumes in the same frame.
        treatment_->Step();
        if (!treatment_->Finished()) return;
        treatmentsSucceeded_.push_back(treatment_->Succeeded());
        for (const auto& line : treatment_->Lines()) lines_.push_back("  " + line);
        Say(std::string("patient treated: ") +
            (treatment_->Succeeded() ? "every tool finished" : "some tool did not finish"));
        treatment_.reset();
    }
    if (!started_) {
        started_ = true;
        Say("seed " + std::to_string(seed_) + ", " + std::to_string(patients_) + " patients");
        // From the first scene the way leads through the splash; started among the patients
        // (--scene CharacterSelect) it begins there.
        Then(WaitFor([] { return Scene() == "MainScene" || Scene() == "CharacterSelect"; },
                     "the main menu"));
        Then([this] {
            PushFront(Scene() == "MainScene" ? PlanMenu() : PlanCarousel());
            return true;
        });
    }
    // Quick actions run one after another within a frame, up to 64 of them; the first that returns
    // false ends the frame's work.
    for (int guard = 0; guard < 64 && !plan_.empty(); ++guard) {
        // The action is taken off the queue before it runs, so what it pushes lands ahead of the
        // remaining steps, and a Fail() inside it can clear the queue without destroying the
        // action being run.
        Action a = plan_.front();
        plan_.pop_front();
        if (!a()) {
            if (!failed_) plan_.push_front(std::move(a));
            break;
        }
        // Stops as soon as a treatment starts. The next action waits for the finale, and running
        // it now would start its timeout while the bot is still playing.
        if (treatment_) break;
    }
    if (plan_.empty() && !treatment_) finished_ = true;
}

// All waits share waitStart_, which works because only the front action waits at a time. It is -1
// when no wait is running, and both ways out, ready and timed out, set it back so the next wait
// starts its own clock.
Journey::Action Journey::WaitFor(std::function<bool()> ready, std::string what) {
    return [this, ready = std::move(ready), what = std::move(what)] {
        if (ready()) {
            waitStart_ = -1;
            return true;
        }
        if (waitStart_ < 0) waitStart_ = Time::GameTime();
        if (Time::GameTime() - waitStart_ > kGiveUpSeconds) {
            waitStart_ = -1;
            Fail("waited too long for " + what);
        }
        return false;
    };
}

// The clock starts when the action first runs, not when it is planned. The end time lives behind a
// shared pointer because Step() runs a copy of the action, and the copies must see the same value.
// The 1e-9 absorbs rounding in the sum of frame times.
Journey::Action Journey::WaitSeconds(double seconds) {
    auto until = std::make_shared<double>(-1);
    return [until, seconds] {
        if (*until < 0) *until = Time::GameTime() + seconds;
        if (Time::GameTime() + 1e-9 < *until) return false;
        *until = -1;
        return true;
    };
}

std::vector<Journey::Action> Journey::Tap(std::string path) {
    std::vector<Action> p;
    p.push_back(WaitFor([] { return !Covered(); }, "the loading screen to lift"));
    // The position is looked up when the tap happens, not when it is planned, because the object
    // may not exist yet or may have moved by then.
    p.push_back([this, path] {
        Vec2 at = ScreenOf(path);
        if (at.x < 0) {
            Fail("nothing to tap at " + path);
            return false;
        }
        finger_ = at;
        Input::MovePointer(finger_);
        Input::PressPointer(finger_);
        return true;
    });
    // Keeps press and release in different frames: the first run of a wait with a positive time
    // returns false, which ends the frame.
    p.push_back(WaitSeconds(0.05));
    p.push_back([this] {
        Input::ReleasePointer(finger_);
        return true;
    });
    p.push_back(WaitSeconds(0.1));
    return p;
}

// `dx` in the reference area's units: the same swipe on every screen.
std::vector<Journey::Action> Journey::Swipe(float dx) {
    std::vector<Action> p;
    // What is left of the swipe in screen pixels, shared by the press and the move. With dx = -260
    // and a scale of 2 it starts at -520, and the clamp keeps the sign while limiting each frame's
    // step.
    auto left = std::make_shared<float>(0);
    p.push_back([this, left, dx] {
        finger_ = ScreenOf("Canvas/Patients");
        *left = dx * Screen::ReferenceScale();
        Input::MovePointer(finger_);
        Input::PressPointer(finger_);
        return true;
    });
    // A finger moves a little each frame, as a real one does.
    p.push_back([this, left] {
        float most = kStepPixels * Screen::ReferenceScale();
        float step = std::clamp(*left, -most, most);
        finger_.x += step;
        *left -= step;
        Input::MovePointer(finger_);
        return std::abs(*left) < 0.5f;
    });
    // The finger rests a moment before it lifts, as a child's does.
    p.push_back(WaitSeconds(0.1));
    p.push_back([this] {
        Input::ReleasePointer(finger_);
        return true;
    });
    return p;
}

// An ad card over the way out of a treatment: closed with its button, as a child does.
Journey::Action Journey::CloseAnyAd() {
    return [this] {
        if (!Find("HouseAdCard")) return true;
        Say("an ad: closed");
        std::vector<Action> close = Tap("HouseAdCard/Card/CloseButton");
        close.push_back(WaitFor([] { return !Find("HouseAdCard"); }, "the ad to go"));
        PushFront(std::move(close));
        return true;
    };
}

std::vector<Journey::Action> Journey::PlanMenu() {
    std::vector<Action> p;
    p.push_back(CloseAnyAd());
    // The menu settles: the loading screen departs and a due reward drops in.
    p.push_back(WaitSeconds(1.5));
    // Checked only after the settling time above; looking when the plan is built would miss a
    // reward that drops in later.
    p.push_back([this] {
        if (!Find(kReward)) return true;
        Say("a daily reward: taken");
        std::vector<Action> take = Tap(std::string(kReward) + "/Body/TakeButton");
        take.push_back(WaitFor([] { return !Find(kReward); }, "the reward to go"));
        PushFront(std::move(take));
        return true;
    });
    p.push_back([this] {
        std::vector<Action> play = Tap("Canvas/PlayButton");
        play.push_back(WaitFor([] { return Scene() == "CharacterSelect"; }, "the patients"));
        play.push_back([this] {
            PushFront(PlanCarousel());
            return true;
        });
        PushFront(std::move(play));
        return true;
    });
    return p;
}

std::vector<Journey::Action> Journey::PlanCarousel() {
    std::vector<Action> p;
    p.push_back(CloseAnyAd());
    p.push_back(WaitSeconds(1.2));
    p.push_back([this] {
        ScrollRectSnapController* c = Carousel();
        if (!c) {
            Fail("no carousel");
            return false;
        }
        // Holds indexes into the full list, not positions among the unlocked cards, since the same
        // number names the card to tap and is compared with the selected character later. A card
        // is open if it has no lock or its lockType is 0.
        std::vector<int> open;
        for (size_t i = 0; i < c->listOfCharacters.size(); ++i) {
            SceneObject* card = c->listOfCharacters[i].Get();
            auto* lock = card ? card->GetComponent<CharacterLock>() : nullptr;
            if (card && (!lock || lock->lockType == 0)) open.push_back(static_cast<int>(i));
        }
        // Must come before the draw below, where size() - 1 on an empty list would wrap round to a
        // huge number.
        if (open.empty()) {
            Fail("every patient is locked");
            return false;
        }
        // Both draws are made whatever the easy touch setting is: the one for the arrows stands
        // left of the ||, so the generator advances equally and later choices do not shift.
        int target = open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(rng_)];
        // With easy touch the child taps the arrows: a swipe is a drag.
        bool arrows = std::uniform_int_distribution<int>(0, 1)(rng_) == 0 || game::EasyTouch::On();
        Say("patient " + std::to_string(target) + " of " + std::to_string(open.size()) +
            " unlocked, by " + (arrows ? "the arrows" : "swiping"));
        std::vector<Action> go;
        go.push_back(Toward(target, arrows, 0));
        auto pick = Tap("Canvas/Patients/Content/Character" + std::to_string(target));
        go.insert(go.end(), pick.begin(), pick.end());
        go.push_back(WaitFor([] { return Scene() == "Level"; }, "the treatment"));
        go.push_back([this, target] {
            if (game::GlobalVariables::selectedCharacterIndex != target) {
                Fail("the treatment opened another patient");
                return false;
            }
            treated_.push_back(target);
            PushFront(PlanTreatment());
            return true;
        });
        PushFront(std::move(go));
        return true;
    });
    return p;
}

// One arrow tap or swipe toward the patient, then again from wherever the strip came to rest:
// a swipe with some speed left may carry it past.
Journey::Action Journey::Toward(int target, bool arrows, int moves) {
    // Each round reads where the strip is now, makes one move, waits for it to settle and queues
    // another round with moves + 1. For target 3 from card 1 that is forward, and if a swipe
    // overshoots to 4 the next goes backward. kMostMoves keeps this from going on forever.
    return [this, target, arrows, moves] {
        ScrollRectSnapController* c = Carousel();
        if (!c) return true;
        if (c->currentCharacter == target) return true;
        if (moves >= kMostMoves) {
            Fail("the carousel never reached patient " + std::to_string(target));
            return false;
        }
        bool forward = target > c->currentCharacter;
        std::vector<Action> move;
        if (arrows) {
            move = Tap(forward ? "Canvas/ForwardButton" : "Canvas/BackwardButton");
        } else {
            // Past half a card, so the strip snaps on to the next one.
            move = Swipe(forward ? -260.0f : 260.0f);
        }
        move.push_back(WaitSeconds(0.1));
        move.push_back(WaitFor(
            [] {
                ScrollRectSnapController* s = Carousel();
                return s && !s->lerping && !s->buttonPressed && !s->holdingRect;
            },
            "the carousel to settle"));
        move.push_back(Toward(target, arrows, moves + 1));
        PushFront(std::move(move));
        return true;
    };
}

std::vector<Journey::Action> Journey::PlanTreatment() {
    std::vector<Action> p;
    // The loading screen departs first; the treatment bot starts on a scene it can touch.
    p.push_back(WaitFor([] { return !Covered(); }, "the treatment to show"));
    p.push_back([this] {
        // The bot's seed is drawn from the journey's generator, so one journey seed also fixes the
        // seeds of its treatments.
        treatment_ = std::make_unique<Bot>(rng_());
        return true;
    });
    // Runs once the treatment bot is done (Step feeds it until then): the finale comes up
    // with its two big buttons, and the child takes one of them.
    p.push_back(WaitFor([] { return Find(std::string(kFinaleChoices) + "/HomeButton") != nullptr; },
                        "the finale's choices"));
    p.push_back([this] {
        bool home = std::uniform_int_distribution<int>(0, 1)(rng_) == 0;
        // The current patient is already in treated_: with two patients the size is 1 after the
        // first, so the journey goes on, and 2 after the second, so it ends.
        bool last = static_cast<int>(treated_.size()) >= patients_;
        Say(home ? "home" : "next patient");
        std::vector<Action> leave =
            Tap(std::string(kFinaleChoices) + (home ? "/HomeButton" : "/NextPatientButton"));
        std::string to = home ? "MainScene" : "CharacterSelect";
        leave.push_back(WaitFor([to] { return Scene() == to; }, to));
        if (!last) {
            leave.push_back([this, home] {
                PushFront(home ? PlanMenu() : PlanCarousel());
                return true;
            });
        } else {
            // The loading screen departs before the run ends.
            leave.push_back(WaitSeconds(1.2));
        }
        PushFront(std::move(leave));
        return true;
    });
    return p;
}

// Patients are listed in the order their treatments opened, including those whose treatment did
// not finish.
void Journey::PrintReport(std::ostream& out) const {
    for (const auto& line : lines_) out << "journey: " << line << "\n";
    for (const auto& w : warnings_) out << "journey: logged: " << w << "\n";
    out << "journey: treated";
    for (int t : treated_) out << " " << t;
    out << "\n"
        << (Succeeded() ? "journey: the whole journey finished" : "journey: NOT finished") << "\n";
}

}  // namespace owie
