#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "app/bot/Bot.h"

namespace owie {

// Plays the whole game from its first scene the way a child does, with one finger: through the
// splash to the main menu (taking a daily reward when one shows), Play, the carousel swiped or
// stepped with the arrows to a patient drawn among the unlocked ones, the treatment (played by
// Bot), then Home or Next-patient, for several patients. Step() runs once a frame, in the
// input phase.
class Journey {
public:
    explicit Journey(uint64_t seed = 1, int patients = kPatients);
    ~Journey();
    Journey(const Journey&) = delete;
    Journey& operator=(const Journey&) = delete;

    void Step();
    bool Finished() const { return finished_; }
    // Every patient treated to the end, nothing left waiting, and no warning in the log.
    bool Succeeded() const;
    // The patients treated, in order.
    const std::vector<int>& Patients() const { return treated_; }
    const std::vector<std::string>& Lines() const { return lines_; }
    void PrintReport(std::ostream& out) const;

    static constexpr int kPatients = 3;
    // A finger's step a frame, in the reference area's units.
    static constexpr float kStepPixels = 24;
    static constexpr double kGiveUpSeconds = 15;
    static constexpr int kMostMoves = 20;

private:
    using Action = std::function<bool()>;  // true when done
    void Say(const std::string& line);
    void Fail(const std::string& why);
    void Then(Action a) { plan_.push_back(std::move(a)); }
    void PushFront(std::vector<Action> actions);

    // Plans for each screen, made when the screen is reached.
    std::vector<Action> PlanMenu();
    std::vector<Action> PlanCarousel();
    std::vector<Action> PlanTreatment();

    Action WaitFor(std::function<bool()> ready, std::string what);
    Action WaitSeconds(double seconds);
    std::vector<Action> Tap(std::string path);
    std::vector<Action> Swipe(float dx);
    Action Toward(int target, bool arrows, int moves);
    Action CloseAnyAd();

    std::deque<Action> plan_;
    std::unique_ptr<Bot> treatment_;
    std::vector<int> treated_;
    std::vector<std::string> lines_;
    std::vector<std::string> warnings_;
    std::vector<bool> treatmentsSucceeded_;
    std::mt19937_64 rng_;
    uint64_t seed_;
    int patients_;
    int sink_ = 0;
    Vec2 finger_{360, 200};
    bool started_ = false;
    bool finished_ = false;
    bool failed_ = false;
    double waitStart_ = -1;
};

}  // namespace owie
