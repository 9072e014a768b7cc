#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace game {
class HoldItemOverItem;
}

namespace owie {

class World;

// Plays the treatment scene the way a child does, with one finger: for each phase it takes
// every tool that still has spots to treat, drags it there in small moves, holds or rubs,
// picks a choice in pickers, plays the bone puzzle and the stitching, and turns to the next
// phase. With easy touch on (the grown-ups' setting) it plays with taps alone, never moving
// a finger that is down: a tap on the tool, a tap on its spot, and the tool does the rest.
// It reads the scene only to find where things are on the screen. Step() runs once a frame,
// in the input phase, after the frame's own input.
class Bot {
public:
    struct ToolResult {
        std::string name;
        int phase = 0;
        bool finished = false;
        int spots = 0;
        // How much its phase's counter rose during its turn.
        int counted = 0;
    };

    explicit Bot(uint64_t seed = 1);
    // Playing with taps only: easy touch was on when the bot started.
    bool EasyTouch() const { return easy_; }
    // Frames in which the bot moved a finger that was down: a drag. None with easy touch.
    int MovesWhileDown() const { return movesWhileDown_; }

    void Step();
    bool Finished() const { return finished_; }
    // Every tool it worked on finished.
    bool Succeeded() const;
    const std::vector<ToolResult>& Results() const { return results_; }
    // The phase counters when the bot turned away from each phase, and at the end.
    const std::vector<std::vector<int>>& PhaseCounters() const { return counters_; }
    const std::vector<std::string>& Lines() const { return lines_; }
    void PrintReport(std::ostream& out) const;
    // Where an object is on the screen, in screen pixels, as the bot aims at it.
    static Vec2 ScreenPointOf(const SceneObject* object);

    // A finger moves at most this far in a frame.
    static constexpr float kStepPixels = 24;
    static constexpr float kRubPixels = 9;
    static constexpr double kGiveUpSeconds = 20;
    // The needle trails the finger; slow strokes keep it close enough to stitch.
    static constexpr float kStitchPixels = 8;
    static constexpr float kNeedleNearPixels = 6;

private:
    struct Action {
        std::function<bool()> run;  // true when done
        bool endsTool = false;
        // Plans the tool's next move; a lost grip drops the plan up to here.
        bool replans = false;
    };
    using Plan = std::vector<Action>;

    void PushFront(Plan plan);
    void Say(const std::string& line);
    void Fail(const std::string& why);

    // Planning.
    Plan PlanPhase();
    Plan PlanTool(Ref<game::HoldItemOverItem> tool, bool subTool);
    Plan PlanCycle(Ref<game::HoldItemOverItem> tool, bool subTool);
    Action CycleAgain(Ref<game::HoldItemOverItem> tool, bool subTool);
    Plan PlanPopup(Ref<game::HoldItemOverItem> tool);
    Plan PlanBones(Ref<SceneObject> popup);
    Plan PlanStitches(Ref<SceneObject> popup);
    // With easy touch: the same turns, in taps.
    Plan PlanEasyCycle(Ref<game::HoldItemOverItem> tool, bool subTool);
    Plan PlanEasyBones(Ref<SceneObject> popup);
    Plan PlanEasyStitches(Ref<SceneObject> popup);

    // Actions.
    Action WaitFor(std::function<bool()> ready, const std::string& what,
                   double seconds = kGiveUpSeconds);
    Action WaitSeconds(double seconds);
    Action MoveTo(std::function<Vec2()> where, float step = kStepPixels);
    Action DragTo(std::function<Vec2()> where);
    Action Press();
    Action Release();
    Action Rub(std::function<bool()> done, std::function<Vec2()> where);
    Plan Tap(std::function<Vec2()> where);
    // A finger put down where it is wanted and lifted again, with no move between.
    Plan EasyTap(std::function<Vec2()> where);
    void MoveFinger(Vec2 to);
    Action Do(std::function<void()> what);

    bool Settled(const game::HoldItemOverItem* tool) const;
    // The finger is down on a tool that has let go without reaching its spot: the game lost
    // focus mid-drag and sent it home.
    bool GripLost() const;
    void Regrab();

    std::deque<Action> plan_;
    std::vector<ToolResult> results_;
    std::vector<std::vector<int>> counters_;
    std::vector<std::string> lines_;
    std::mt19937_64 rng_;
    Vec2 finger_{360, 200};
    bool down_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool failed_ = false;
    // A failure inside the action being run now; the action is dropped, not retried.
    bool failedNow_ = false;
    int toolDepth_ = 0;
    Ref<game::HoldItemOverItem> gripTool_;
    Ref<SceneObject> gripTarget_;
    int rubFrame_ = 0;
    double waitStart_ = -1;
    bool easy_ = false;
    int movesWhileDown_ = 0;
};

}  // namespace owie
