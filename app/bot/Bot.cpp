/*
 * Plays the treatment on its own by feeding pointer input to the game, one Step at a time, from a
 * queue of small actions. A phase is planned as turns of its tools, a turn as cycles of one target
 * each, and a cycle as moves, presses and waits; the finer plans are made by actions in the queue,
 * so they follow the scene as it is when their turn comes. An action that returns false stays at
 * the front for the next Step, unless it gave up. With easy touch on, separate planners use taps
 * alone. Results and phase counters gather for the report.
 */
#include "app/bot/Bot.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "game/BonePuzzleGame/BonePartScript.h"
#include "game/BonePuzzleGame/BonePuzzleManager.h"
#include "game/Scripts/Level/EasyTouch.h"
#include "game/Scripts/Level/Finale.h"
#include "game/Scripts/Level/HoldItemOverItem.h"
#include "game/Scripts/Level/ItemDragScript.h"
#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/Level/PopupItem.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "game/SewingWoundGame/NeedleControls.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace owie {
namespace {

using game::BonePartScript;
using game::BonePuzzleManager;
using game::HoldItemOverItem;
using game::ItemDragScript;
using game::LevelManager;
using game::NeedleControls;

// Asked for afresh by the actions that need it rather than kept, since the level may not be there
// yet when the run starts.
LevelManager* Level() {
    return LevelManager::levelManager.Get();
}

// Gives (0, 0) when the object or the main camera is missing, so the plans' lambdas can ask for a
// point without a check of their own.
Vec2 ScreenOf(const SceneObject* o) {
    Camera* cam = Camera::Main();
    if (!o || !cam) return {0, 0};
    Vec3 s = cam->WorldToScreenPoint(o->Position());
    return {s.x, s.y};
}

// On screen and not hidden by a mask (a tray row slid out of the stage on a wide screen).
bool OnScreen(const SceneObject* o) {
    // Just the object's own position is tested, not its extent: a tool half over the edge counts
    // as visible while its position is inside.
    Vec2 p = ScreenOf(o);
    // Edges count as inside. Written as a negated whole so that a coordinate that is not a number
    // fails the test too.
    if (!(p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(Screen::Width()) &&
          p.y <= static_cast<float>(Screen::Height())))
        return false;
    Camera* cam = Camera::Main();
    // Walks up through the ancestors, because a mask anywhere above can hide the object. The
    // screen point is brought into each mask's own space, where its rectangle is given.
    for (const SceneObject* up = o ? o->Parent() : nullptr; up && cam; up = up->Parent()) {
        auto* rect = up->GetComponent<RectTransform>();
        if (!rect || !up->GetComponent<RectMask>()) continue;
        Rect r = rect->LocalRect();
        Vec3 local = up->WorldToLocal().Apply(cam->ScreenToWorldPoint({p.x, p.y, 0}));
        if (!r.Contains({local.x, local.y})) return false;
    }
    return true;
}

// Depth first, a parent before its children and children in order, starting with the object
// itself. Active state is not looked at, so callers that care must test it.
void Collect(SceneObject* o, std::vector<SceneObject*>& out) {
    out.push_back(o);
    for (int i = 0; i < o->ChildCount(); ++i) Collect(o->Child(i), out);
}

// The first match in the order of Collect wins. The root is passed over, so a popup that bears the
// name asked for is not taken for its own button.
SceneObject* FindBelow(SceneObject* root, const std::string& name) {
    std::vector<SceneObject*> all;
    Collect(root, all);
    for (SceneObject* o : all) {
        if (o != root && o->Name() == name) return o;
    }
    return nullptr;
}

// The ending photo has become the finale: the treatment is over and its popup stays up.
game::Finale* FinaleOf(SceneObject* popup) {
    // Being up takes three things: the component, Played() and an active popup. Before the finale
    // has played, the same popup is treated like the others.
    auto* finale = popup ? popup->GetComponent<game::Finale>() : nullptr;
    return finale && finale->Played() && popup->ActiveInHierarchy() ? finale : nullptr;
}

bool FinaleUp() {
    LevelManager* level = Level();
    return level && FinaleOf(level->finalePopup.Get());
}

// The finale's popup does not count as busy: it stays up, and the waits for popups to close would
// otherwise run into their time limit at the end of the treatment.
bool PopupBusy() {
    LevelManager* level = Level();
    return level && level->menuManager && level->menuManager->popupOpened && !FinaleUp();
}

// The popup or panel of the tool that is open now, if any.
SceneObject* OpenPopupOf(const HoldItemOverItem& t) {
    // Candidates go in a fixed order, popup, panel, then the popup items, and the first active one
    // is returned. A null entry in the list is skipped.
    std::vector<SceneObject*> all;
    if (t.itemPopup) all.push_back(t.itemPopup.Get());
    if (t.itemPanel) all.push_back(t.itemPanel.Get());
    for (const auto& p : t.popupItems) all.push_back(p.Get());
    for (SceneObject* p : all) {
        if (p && p->ActiveInHierarchy()) return p;
    }
    return nullptr;
}

// A missing tool or an index past the list counts as done, so a wait on a spot that no longer
// exists ends instead of running to its time limit.
bool Done(const HoldItemOverItem* t, size_t i) {
    return !t || i >= t->itemsDone.size() || t->itemsDone[i];
}

template <class T>
T* FindComponentBelow(SceneObject* root) {
    // The root is searched too, unlike in FindBelow, so a component on the popup itself is found.
    std::vector<SceneObject*> all;
    Collect(root, all);
    for (SceneObject* o : all) {
        if (auto* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
}

// A phase outside the list, such as the -1 used when there is no level, reads as 0, so differences
// between two readings still work.
int CounterOf(int phase) {
    LevelManager* level = Level();
    if (!level || phase < 0 || static_cast<size_t>(phase) >= level->phaseQuestsCompleted.size())
        return 0;
    return level->phaseQuestsCompleted[static_cast<size_t>(phase)];
}

// A thread's collider by its last digit: 1 for the first the needle must touch, 2 for the second.
SceneObject* ColliderOf(SceneObject* thread, char which) {
    for (int i = 0; thread && i < thread->ChildCount(); ++i) {
        SceneObject* c = thread->Child(i);
        const std::string& n = c->Name();
        // Eight letters and two more characters: "Collider12" answers to '2' and not to '1'. The
        // ninth character is not looked at.
        if (n.size() == 10 && n.starts_with("Collider") && n.back() == which) return c;
    }
    return nullptr;
}

// The stitched-thread image on the thread's child 1 is on.
bool ThreadStitched(const SceneObject* thread) {
    SceneObject* mark = thread && thread->ChildCount() > 1 ? thread->Child(1) : nullptr;
    auto* image = mark ? mark->GetComponent<Image>() : nullptr;
    return image && image->Enabled();
}

// Single spaces go between the numbers and none at the ends: 3, 4 and 0 become "3 4 0".
std::string CountersText(const std::vector<int>& c) {
    std::string s;
    for (int v : c) {
        if (!s.empty()) s += ' ';
        s += std::to_string(v);
    }
    return s;
}

// The board's place for a bone piece (the last of them, as the board lists them).
SceneObject* SlotOf(const BonePartScript& piece, const std::vector<SceneObject*>& board) {
    SceneObject* slot = nullptr;
    for (SceneObject* o : board) {
        auto* b = o->GetComponent<BonePartScript>();
        // Pieces and places carry the same script and share a bone index; `part` tells them apart,
        // and without that test a piece could be matched with itself.
        if (b && !b->part && b->boneIndex == piece.boneIndex) slot = o;
    }
    return slot;
}

}  // namespace

// The generator decides which choice is picked in a popup, so the seed is what varies those picks
// between runs.
Bot::Bot(uint64_t seed) : rng_(seed) {}

// An empty result list is a failure, since all_of alone would be true for a run that never got to
// a tool. Helpers inside popups are not in the list; they count through the tool that opened the
// popup.
bool Bot::Succeeded() const {
    // With easy touch a drag would be a failure of the game's taps.
    return finished_ && !results_.empty() && (!easy_ || movesWhileDown_ == 0) &&
           std::all_of(results_.begin(), results_.end(),
                       [](const ToolResult& r) { return r.finished; });
}

void Bot::Say(const std::string& line) {
    lines_.push_back(line);
    // The game time helps to line a run up with its screenshots.
    char at[32];
    // The time goes to the log alone; the lines kept for the report are without it.
    std::snprintf(at, sizeof at, "%.2f s ", Time::GameTime());
    Log::Info("bot: " + std::string(at) + line);
}

// Sets two flags with different lives. `failedNow_` tells Step that the action just run must not
// be queued again, and is cleared there. `failed_` lasts until the next tool or helper starts and
// keeps PlanCycle from planning more work for the present one.
void Bot::Fail(const std::string& why) {
    failed_ = true;
    failedNow_ = true;
    Say("gave up: " + why);
    // The rest of this tool's turn is dropped; its end still records the result. Outside a
    // tool's turn only the failed step is dropped and the run goes on.
    if (toolDepth_ > 0) {
        while (!plan_.empty() && !plan_.front().endsTool) plan_.pop_front();
    }
}

// The grip counts as lost when the finger is down but the tool's drag script is enabled and holds
// nothing, while the target is still open. A popup of the tool, or a tool that has reached the
// target, explains the empty hand and is no loss.
bool Bot::GripLost() const {
    const HoldItemOverItem* tool = gripTool_.Get();
    if (!down_ || !tool || !gripTarget_) return false;
    auto* drag = tool->Object().GetComponent<ItemDragScript>();
    if (!drag || !drag->Enabled() || drag->isHoldingItem) return false;
    int i = tool->IndexOfTarget(gripTarget_.Get());
    if (i < 0 || Done(tool, static_cast<size_t>(i))) return false;
    return OpenPopupOf(*tool) == nullptr && tool->ReachedTarget() != gripTarget_.Get();
}

// Drops the queue up to the next action marked `replans`, which plans a new cycle; as `down_` is
// false by then, that cycle begins by taking the tool again. The search also stops at the end of
// the tool's turn, so the result is still recorded.
void Bot::Regrab() {
    Say("lost hold of " + gripTool_->Object().Name() + ", takes it again");
    Input::ReleasePointer(finger_);
    down_ = false;
    gripTool_ = nullptr;
    gripTarget_ = nullptr;
    // The step being dropped may be a wait that has begun. Its start time is shared by the WaitFor
    // actions, and left standing it would shorten the next one's limit.
    waitStart_ = -1;
    while (!plan_.empty() && !plan_.front().replans && !plan_.front().endsTool) plan_.pop_front();
}

// Goes through the plan backwards because each action is put at the very front: a, b before a
// waiting c must come out as a, b, c.
void Bot::PushFront(Plan plan) {
    for (auto it = plan.rbegin(); it != plan.rend(); ++it) plan_.push_front(std::move(*it));
}

// Call once a frame. The first call sets up the opening plan; later ones carry on with the queue,
// and once it is empty the bot is finished and further calls do nothing.
void Bot::Step() {
    if (finished_) return;
    if (!started_) {
        started_ = true;
        easy_ = game::EasyTouch::On();
        if (easy_) Say("easy touch: taps only");
        // The scene settles and the hand finishes turning into view first.
        plan_.push_back(WaitFor([] { return Level() != nullptr; }, "the treatment scene"));
        plan_.push_back(WaitSeconds(0.8));
        // The phase is planned by an action and not here, because its tools can be read only after
        // the level exists.
        plan_.push_back({[this] {
                             PushFront(PlanPhase());
                             return true;
                         },
                         false});
    }
    // Comes before the queue runs, so a step that relies on the held tool does not go on with an
    // empty hand.
    if (GripLost()) Regrab();
    // Planning actions finish at once; the first action that takes time ends the frame.
    for (int guard = 0; guard < 64 && !plan_.empty(); ++guard) {
        // Copied and taken off the queue before it runs: the action may itself put a plan at the
        // front or, through Fail, drop what follows. Its own place must be free by then. The limit
        // of 64 bounds the work of one frame; what is left goes on in the next.
        Action a = plan_.front();
        plan_.pop_front();
        failedNow_ = false;
        if (!a.run()) {
            // A step that gave up is not tried again.
            if (!failedNow_) plan_.push_front(std::move(a));
            failedNow_ = false;
            break;
        }
    }
    if (plan_.empty()) finished_ = true;
}

// ---- Actions ----

Bot::Action Bot::Do(std::function<void()> what) {
    // For steps that take no time: returning true lets Step go straight on to the next action in
    // the same frame.
    return {[what] {
                what();
                return true;
            },
            false};
}

// The limit runs in game time from the first frame on which the condition is found false, not from
// when the plan was made. The condition is tested before the clock, so one that comes true on the
// very last frame still passes.
Bot::Action Bot::WaitFor(std::function<bool()> ready, const std::string& what, double seconds) {
    return {[this, ready, what, seconds] {
                if (ready()) {
                    waitStart_ = -1;
                    return true;
                }
                if (waitStart_ < 0) waitStart_ = Time::GameTime();
                if (Time::GameTime() - waitStart_ > seconds) {
                    waitStart_ = -1;
                    Fail("waited too long for " + what);
                    return false;
                }
                return false;
            },
            false};
}

Bot::Action Bot::WaitSeconds(double seconds) {
    // Step runs a copy of each action, so the deadline is held by pointer: the copy that is put
    // back must see the time set by the one that ran.
    auto until = std::make_shared<double>(-1);
    return {[until, seconds] {
                if (*until < 0) *until = Time::GameTime() + seconds;
                // The small allowance absorbs rounding in the summed game time. With frames of
                // 1/60 s, a wait of 0.05 s ends three frames after its first call and not four.
                if (Time::GameTime() + 1e-9 < *until) return false;
                *until = -1;
                return true;
            },
            false};
}

void Bot::MoveFinger(Vec2 to) {
    // Counts real changes of place alone, so holding the finger still on a moving game is no drag.
    // Succeeded needs this count to be 0 with easy touch.
    if (down_ && (to.x != finger_.x || to.y != finger_.y)) ++movesWhileDown_;
    finger_ = to;
    Input::MovePointer(finger_);
}

// The destination is asked for again on each frame, so the finger follows a target that moves. The
// last stretch is jumped exactly: with a step of 20 and 50 pixels to go, it covers 20, 20 and 10
// and is done on the third frame. A distance of 0 never reaches the division.
Bot::Action Bot::MoveTo(std::function<Vec2()> where, float step) {
    return {[this, where, step] {
                Vec2 to = where();
                Vec2 way = to - finger_;
                float length = way.Length();
                MoveFinger(length <= step ? to : finger_ + way * (step / length));
                return length <= step;
            },
            false};
}

// The same movement as MoveTo; it becomes a drag because the finger is already down, which the
// plan must have seen to.
Bot::Action Bot::DragTo(std::function<Vec2()> where) {
    return MoveTo(std::move(where));
}

// Presses wherever the finger is, so a move must come first. It does not name the tool being held;
// PlanCycle does that a little later.
Bot::Action Bot::Press() {
    return {[this] {
                Input::PressPointer(finger_);
                down_ = true;
                return true;
            },
            false};
}

// May be queued when the finger is already up, and plans begin with it for a known state. It also
// forgets the grip, so letting go on purpose is not taken for a lost tool.
Bot::Action Bot::Release() {
    return {[this] {
                if (down_) Input::ReleasePointer(finger_);
                down_ = false;
                gripTool_ = nullptr;
                gripTarget_ = nullptr;
                return true;
            },
            false};
}

// Keeps rubbing until the spot is done or kGiveUpSeconds have passed since the first stroke; the
// finger is expected to be down on the spot.
Bot::Action Bot::Rub(std::function<bool()> done, std::function<Vec2()> where) {
    auto start = std::make_shared<double>(-1);
    return {[this, done, where, start] {
                if (done()) {
                    *start = -1;
                    return true;
                }
                if (*start < 0) *start = Time::GameTime();
                if (Time::GameTime() - *start > kGiveUpSeconds) {
                    *start = -1;
                    Fail("rubbing did not finish the spot");
                    return false;
                }
                // Strokes to the right and up, then back to the left and down.
                ++rubFrame_;
                // Five frames one way, five back: counts 5 to 9 go left, 10 to 14 right. The count
                // is not reset between spots, so a new spot may begin in the middle of a stroke.
                bool forth = (rubFrame_ / 5) % 2 == 0;
                Vec2 centre = where();
                Vec2 step = forth ? Vec2{kRubPixels, 3} : Vec2{-kRubPixels, -3};
                Vec2 to = finger_ + step;
                // Stay on the spot.
                MoveFinger((to - centre).Length() > 40 ? centre : to);
                return false;
            },
            false};
}

// Sets the finger's place directly instead of through MoveFinger: the press lands there with no
// movement before it, and nothing is added to the count of moves. The press is held for 0.05 s,
// and the pause after the release keeps two taps apart.
Bot::Plan Bot::EasyTap(std::function<Vec2()> where) {
    Plan p;
    p.push_back(Release());
    p.push_back({[this, where] {
                     finger_ = where();
                     Input::PressPointer(finger_);
                     down_ = true;
                     return true;
                 },
                 false});
    p.push_back(WaitSeconds(0.05));
    p.push_back(Release());
    p.push_back(WaitSeconds(0.1));
    return p;
}

// The first Release matters when a tool is still held: without it the move to the button would
// drag the tool along.
Bot::Plan Bot::Tap(std::function<Vec2()> where) {
    if (easy_) return EasyTap(std::move(where));
    Plan p;
    p.push_back(Release());
    p.push_back(MoveTo(where));
    p.push_back(Press());
    p.push_back(WaitSeconds(0.05));
    p.push_back(Release());
    p.push_back(WaitSeconds(0.05));
    return p;
}

// ---- Planning ----

bool Bot::Settled(const HoldItemOverItem* tool) const {
    if (!tool) return false;
    auto* drag = tool->Object().GetComponent<ItemDragScript>();
    // Tells both when a tool can be taken and when its turn is over: not in the hand, not on its
    // way back, and with its dragging enabled.
    return drag && drag->Enabled() && !drag->isHoldingItem && !drag->returningToStartPosition &&
           tool->Object().ActiveInHierarchy();
}

// Covers one phase from its tools to the next-phase button, then ends with an action that plans
// the phase after it. With no level the plan is empty.
Bot::Plan Bot::PlanPhase() {
    Plan p;
    LevelManager* level = Level();
    if (!level) return p;
    int phase = level->currentPhase;
    std::vector<HoldItemOverItem*> tools;
    // Tools in the tray come first, then the outer ones; the sort below keeps this order within
    // its groups.
    if (SceneObject* tray = level->innerItemsHolder.Get()) {
        for (int i = 0; i < tray->ChildCount(); ++i) {
            if (auto* t = tray->Child(i)->GetComponent<HoldItemOverItem>()) tools.push_back(t);
        }
    }
    for (const auto& o : level->outerItems) {
        if (auto* t = o ? o->GetComponent<HoldItemOverItem>() : nullptr) tools.push_back(t);
    }
    std::vector<HoldItemOverItem*> todo;
    for (HoldItemOverItem* t : tools) {
        // Tools that are inactive, off screen or already finished get no turn and so no line in
        // the results.
        if (t->Object().ActiveInHierarchy() && OnScreen(&t->Object()) &&
            !t->CheckIfAllItemsAreFinished())
            todo.push_back(t);
    }
    // A tool that waits for another one goes after it.
    std::stable_sort(todo.begin(), todo.end(), [](HoldItemOverItem* a, HoldItemOverItem* b) {
        // Makes two groups and no finer order. If A and C wait for another tool and B and D do
        // not, A, B, C, D becomes B, D, A, C.
        return !a->itemNeedsToBeDoneBeforeThisOne && b->itemNeedsToBeDoneBeforeThisOne;
    });
    Say("phase " + std::to_string(phase) + ": " + std::to_string(todo.size()) + " tools");
    for (HoldItemOverItem* t : todo) {
        // Each turn is only outlined here; its cycles are planned when it starts, after the tools
        // before it have changed the scene.
        Plan tp = PlanTool(Ref<HoldItemOverItem>(t), false);
        p.insert(p.end(), tp.begin(), tp.end());
    }
    p.push_back(WaitFor([] { return !PopupBusy(); }, "the popups to close"));
    p.push_back(WaitSeconds(0.3));
    // The counters are copied before the next-phase button is tapped, one set per phase, so their
    // place in the list is the phase number the report prints.
    p.push_back(Do([this, phase] {
        LevelManager* l = Level();
        if (!l) return;
        std::vector<int> c(l->phaseQuestsCompleted.begin(), l->phaseQuestsCompleted.end());
        counters_.push_back(c);
        Say("phase " + std::to_string(phase) + " done, counters " + CountersText(c));
    }));
    // Phases 0 and 1 lead on to another. Phase 2 adds nothing more, so the queue runs empty after
    // it and Step marks the run as finished.
    if (phase < 2) {
        // Looks the button up when the tap happens, since the plan is made long before the button
        // shows.
        auto button = [] {
            LevelManager* l = Level();
            return l ? ScreenOf(l->nextPhaseButton.Get()) : Vec2{0, 0};
        };
        p.push_back(WaitFor(
            [] {
                LevelManager* l = Level();
                return l && l->nextPhaseButton && l->nextPhaseButton->ActiveInHierarchy();
            },
            "the next-phase button"));
        Plan tap = Tap(button);
        p.insert(p.end(), tap.begin(), tap.end());
        p.push_back(WaitFor([phase] { return Level() && Level()->currentPhase == phase + 1; },
                            "the next phase", 3));
        // The tray slides and the hand turns.
        p.push_back(WaitSeconds(1.0));
        p.push_back({[this] {
                         PushFront(PlanPhase());
                         return true;
                     },
                     false});
    }
    return p;
}

// One turn: note the counter, work through the spots, wait until the tray is free, record the
// result. With `subTool` it is a helper inside another tool's popup, whose turn is nested in the
// outer one.
Bot::Plan Bot::PlanTool(Ref<HoldItemOverItem> tool, bool subTool) {
    Plan p;
    // Shared by the first and the last action of the turn, which run many frames apart.
    auto counterBefore = std::make_shared<int>(0);
    p.push_back(Do([this, tool, counterBefore] {
        // A failure of the tool before must not stop this one. This has to run before the first
        // cycle is planned, because PlanCycle plans nothing while the flag is set.
        failed_ = false;
        ++toolDepth_;
        *counterBefore = CounterOf(Level() ? Level()->currentPhase : -1);
        if (tool) Say("takes " + tool->Object().Name());
    }));
    p.push_back({[this, tool, subTool] {
                     PushFront(PlanCycle(tool, subTool));
                     return true;
                 },
                 false});
    // A tool that finishes after a wait (a picker's choice, a clock) counts when the tray is
    // given back: its turn lasts until then.
    // The finale ends the treatment with its popup up and the tray still.
    if (!subTool) {
        // Left out for a helper: the popup it lives in is still open, so waiting for popups to
        // close would hold it until it gave up.
        p.push_back(WaitFor(
            [this, tool] { return !tool || FinaleUp() || (Settled(tool.Get()) && !PopupBusy()); },
            "the tools to be free again"));
    }
    // Fail and Regrab both stop dropping at this mark, so the finger is lifted, the depth goes
    // back and the result is noted even after a failed turn. With nested turns it is the helper's
    // mark that comes first.
    Action end;
    end.endsTool = true;
    end.run = [this, tool, subTool, counterBefore] {
        if (down_) Input::ReleasePointer(finger_);
        down_ = false;
        gripTool_ = nullptr;
        gripTarget_ = nullptr;
        toolDepth_ = std::max(0, toolDepth_ - 1);
        ToolResult r;
        r.name = tool ? tool->Object().Name() : std::string("gone");
        r.phase = Level() ? Level()->currentPhase : -1;
        r.finished = tool && tool->CheckIfAllItemsAreFinished();
        r.spots = tool ? static_cast<int>(tool->targetItems.size()) : 0;
        // What the phase's counter gained in this turn: 2 before and 3 after gives 1.
        r.counted = CounterOf(r.phase) - *counterBefore;
        if (!subTool) results_.push_back(r);
        Say(r.name + (r.finished ? " finished " : " NOT finished ") + std::to_string(r.spots) +
            " spots");
        return true;
    };
    p.push_back(end);
    return p;
}

// Plans the work on the first open spot and ends with an action that plans the next one. A tool
// with three spots goes through this four times, the last with an empty plan that ends the chain.
Bot::Plan Bot::PlanCycle(Ref<HoldItemOverItem> tool, bool subTool) {
    if (easy_) return PlanEasyCycle(tool, subTool);
    Plan p;
    HoldItemOverItem* t = tool.Get();
    // `failed_` matters after a helper gave up: the popup is still closed in the usual way, but
    // the outer tool is not started on another spot.
    if (!t || t->CheckIfAllItemsAreFinished() || failed_) return p;
    size_t i = 0;
    while (i < t->itemsDone.size() && t->itemsDone[i]) ++i;
    Ref<SceneObject> target = t->targetItems.at(i);
    auto targetPoint = [target] { return ScreenOf(target.Get()); };
    auto toolPoint = [tool] { return ScreenOf(tool ? &tool->Object() : nullptr); };
    auto done = [tool, i] { return Done(tool.Get(), i); };

    // Skipped when the finger is still down from the spot before: a tool kept in the hand goes
    // straight to its next target. A helper does not wait for popups to close, since it is used
    // inside one.
    if (!down_) {
        p.push_back(WaitFor(
            [this, tool, subTool] { return Settled(tool.Get()) && (subTool || !PopupBusy()); },
            "the tools to be free"));
        p.push_back(MoveTo(toolPoint));
        p.push_back(Press());
        p.push_back(WaitSeconds(0.1));
    }
    // Noted only after the press has had 0.1 s to take hold. Set earlier, GripLost could see a
    // tool that is not held yet and start over.
    p.push_back(Do([this, tool, target] {
        gripTool_ = tool;
        gripTarget_ = target;
    }));
    p.push_back(DragTo(targetPoint));
    bool popup = t->opensPopup || t->opensPanel;
    // The order of these cases counts. Rubbing comes first, then tools that work while held over
    // the spot; the rest are dragged into place and differ in what follows: a wait, a popup or
    // nothing.
    if (t->rub) {
        p.push_back(Rub(done, targetPoint));
    } else if (!t->justDragToAppropriatePlace) {
        p.push_back(WaitFor(done, "the tool to work on " + target->Name()));
    } else if (t->needsWaitTime) {
        // The finger lets go once the target is reached, and the spot counts when it is done and
        // the tool has settled again. A spot that is done already passes at once.
        p.push_back(WaitFor(
            [tool, target, done] { return done() || tool->ReachedTarget() == target.Get(); },
            "the tool to reach " + target->Name(), 5));
        p.push_back(Release());
        p.push_back(WaitFor([this, tool, done] { return done() && Settled(tool.Get()); },
                            "the wait on " + target->Name()));
    } else if (popup) {
        // The tool is held until its popup shows, then let go so the finger is free for what is
        // inside. The popup is planned after a pause, from the objects it holds by then.
        p.push_back(WaitFor([tool] { return OpenPopupOf(*tool) != nullptr; },
                            "the popup of " + t->Object().Name(), 6));
        p.push_back(Release());
        p.push_back(WaitSeconds(0.7));
        p.push_back({[this, tool] {
                         PushFront(PlanPopup(tool));
                         return true;
                     },
                     false});
    } else {
        p.push_back(WaitFor(done, "the tool to reach " + target->Name(), 5));
    }
    p.push_back(CycleAgain(tool, subTool));
    return p;
}

// The tool's next turn, planned when it comes from what the scene shows then.
Bot::Action Bot::CycleAgain(Ref<HoldItemOverItem> tool, bool subTool) {
    Action next{[this, tool, subTool] {
                    PushFront(PlanCycle(tool, subTool));
                    return true;
                },
                false};
    // Marks the place where Regrab stops dropping actions and the tool's work can be taken up
    // again.
    next.replans = true;
    return next;
}

// Chooses how to deal with an open popup by what is in it, from the special games down to a plain
// OK button. The first kind that fits wins, and except for the finale the plan then waits for the
// popup to close.
Bot::Plan Bot::PlanPopup(Ref<HoldItemOverItem> tool) {
    Plan p;
    SceneObject* open = tool ? OpenPopupOf(*tool) : nullptr;
    if (!open) {
        Fail("no popup open for " + (tool ? tool->Object().Name() : std::string("a gone tool")));
        return p;
    }
    Ref<SceneObject> popup = open;
    std::vector<SceneObject*> all;
    Collect(open, all);
    std::vector<Ref<SceneObject>> choices;
    std::vector<Ref<HoldItemOverItem>> helpers;
    for (SceneObject* o : all) {
        if (auto* item = o->GetComponent<game::PopupItem>(); item && !item->locked)
            choices.emplace_back(o);
        if (auto* h = o->GetComponent<HoldItemOverItem>(); h && h->subItem) helpers.emplace_back(h);
    }
    // Must be looked at first and returns early: this popup stays up, so the wait for closing at
    // the end would fail.
    if (game::Finale* finale = FinaleOf(open)) {
        Say("watches the finale in " + open->Name());
        Ref<game::Finale> watched = finale;
        p.push_back(WaitFor([watched] { return !watched || watched->ChoicesShown(); },
                            "the finale's choices"));
        // A child takes in the finale for a moment before choosing.
        p.push_back(WaitSeconds(1.5));
        return p;
    }
    if (FindComponentBelow<BonePuzzleManager>(open)) {
        Say("plays the bone puzzle in " + open->Name());
        p = easy_ ? PlanEasyBones(popup) : PlanBones(popup);
    } else if (open->GetComponent<NeedleControls>() || FindComponentBelow<NeedleControls>(open)) {
        Say("stitches in " + open->Name());
        p = easy_ ? PlanEasyStitches(popup) : PlanStitches(popup);
    } else if (!choices.empty()) {
        // Both bounds are included, hence the -1. The check for an empty list above is needed, as
        // 0 - 1 would wrap to a huge index.
        Ref<SceneObject> pick =
            choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(rng_)];
        Say("picks " + pick->Name() + " in " + open->Name());
        Plan tap = Tap([pick] { return ScreenOf(pick.Get()); });
        p.insert(p.end(), tap.begin(), tap.end());
    } else if (!helpers.empty()) {
        // Each helper gets a full turn of its own, one after the other, before the button that
        // closes the popup is tapped.
        for (const auto& h : helpers) {
            Plan hp = PlanTool(h, true);
            p.insert(p.end(), hp.begin(), hp.end());
        }
        SceneObject* doneButton = FindBelow(open, "DoneButton");
        // "DoneButton" is preferred, and "OkButton" is used when there is none.
        Ref<SceneObject> button = doneButton ? doneButton : FindBelow(open, "OkButton");
        Say("uses the helpers in " + open->Name());
        Plan tap = Tap([button] { return ScreenOf(button.Get()); });
        p.insert(p.end(), tap.begin(), tap.end());
    } else {
        Ref<SceneObject> button = FindBelow(open, "OkButton");
        Say("taps OK in " + open->Name());
        Plan tap = Tap([button] { return ScreenOf(button.Get()); });
        p.insert(p.end(), tap.begin(), tap.end());
    }
    p.push_back(WaitFor([popup] { return !popup || !popup->ActiveInHierarchy(); },
                        open->Name() + " to close"));
    return p;
}

// Drags each unmatched piece to the place with its bone index, one at a time, and holds it there
// until the game reports the match.
Bot::Plan Bot::PlanBones(Ref<SceneObject> popup) {
    Plan p;
    BonePuzzleManager* game = FindComponentBelow<BonePuzzleManager>(popup.Get());
    std::vector<SceneObject*> all;
    Collect(popup.Get(), all);
    // The finger must be up before the first move, or that move would already drag.
    p.push_back(Release());
    for (const auto& pieceObject : game->boneParts) {
        auto* piece = pieceObject ? pieceObject->GetComponent<BonePartScript>() : nullptr;
        if (!piece || piece->boneMatched) continue;
        SceneObject* slot = SlotOf(*piece, all);
        if (!slot) {
            Fail("no slot for " + pieceObject->Name());
            return p;
        }
        Ref<SceneObject> from = pieceObject.Get();
        Ref<SceneObject> to = slot;
        Ref<BonePartScript> script = piece;
        p.push_back(MoveTo([from] { return ScreenOf(from.Get()); }));
        p.push_back(Press());
        p.push_back(WaitSeconds(0.05));
        p.push_back(DragTo([to] { return ScreenOf(to.Get()); }));
        // The finger lets go only after the match, or when the piece is gone; a miss gives up
        // after 5 s.
        p.push_back(WaitFor([script] { return !script || script->boneMatched; },
                            from->Name() + " to fit " + to->Name(), 5));
        p.push_back(Release());
        p.push_back(WaitSeconds(0.1));
    }
    return p;
}

// The whole wound is sewn in one press: the finger goes down on the needle and comes up after the
// last thread, passing each thread's two colliders in order.
Bot::Plan Bot::PlanStitches(Ref<SceneObject> popup) {
    Plan p;
    NeedleControls* game = popup->GetComponent<NeedleControls>();
    if (!game) game = FindComponentBelow<NeedleControls>(popup.Get());
    Ref<SceneObject> needle = game->needle.Get();
    // The needle is not taken to be where the finger is: the finger waits until the two are within
    // kNeedleNearPixels, so it does not leave the first collider before the needle has come to it.
    auto caughtUp = [this, needle] {
        return needle && (ScreenOf(needle.Get()) - finger_).Length() <= kNeedleNearPixels;
    };
    // The finger goes down where the needle waits, on the panel.
    p.push_back(Release());
    p.push_back(MoveTo([needle] { return ScreenOf(needle.Get()); }));
    p.push_back(Press());
    p.push_back(WaitSeconds(0.3));
    for (const auto& t : game->threads) {
        Ref<SceneObject> thread = t.Get();
        Ref<SceneObject> first = ColliderOf(thread.Get(), '1');
        Ref<SceneObject> second = ColliderOf(thread.Get(), '2');
        if (!first || !second) {
            Fail("no colliders on " + (thread ? thread->Name() : std::string("a thread")));
            return p;
        }
        p.push_back(MoveTo([first] { return ScreenOf(first.Get()); }, kStitchPixels));
        p.push_back(WaitFor(caughtUp, "the needle at " + first->Name(), 3));
        p.push_back(MoveTo([second] { return ScreenOf(second.Get()); }, kStitchPixels));
        // After the second collider the thread's own image is the proof, so no separate wait for
        // the needle is needed.
        p.push_back(WaitFor([thread] { return ThreadStitched(thread.Get()); },
                            thread->Name() + " to be stitched", 3));
    }
    p.push_back(Release());
    return p;
}

// ---- Easy touch: taps only ----

Bot::Plan Bot::PlanEasyCycle(Ref<HoldItemOverItem> tool, bool subTool) {
    Plan p;
    HoldItemOverItem* t = tool.Get();
    if (!t || t->CheckIfAllItemsAreFinished() || failed_) return p;
    size_t i = 0;
    while (i < t->itemsDone.size() && t->itemsDone[i]) ++i;
    Ref<SceneObject> target = t->targetItems.at(i);
    auto targetPoint = [target] { return ScreenOf(target.Get()); };
    auto toolPoint = [tool] { return ScreenOf(tool ? &tool->Object() : nullptr); };
    auto done = [tool, i] { return Done(tool.Get(), i); };
    auto lifted = [tool] {
        auto* drag = tool ? tool->Object().GetComponent<ItemDragScript>() : nullptr;
        return drag && drag->EasyLifted();
    };
    // Lifted already from the spot before (a tool with more spots stays up): no new lift.
    if (!lifted()) {
        p.push_back(WaitFor(
            [this, tool, subTool] { return Settled(tool.Get()) && (subTool || !PopupBusy()); },
            "the tools to be free"));
        // Two taps do the work of a drag: the first lifts the tool, the second sends it to the
        // target. The wait between them makes sure the second tap finds the tool lifted.
        Plan lift = EasyTap(toolPoint);
        p.insert(p.end(), lift.begin(), lift.end());
        p.push_back(WaitFor(lifted, "a tap to lift " + t->Object().Name(), 2));
    }
    Plan send = EasyTap(targetPoint);
    p.insert(p.end(), send.begin(), send.end());
    // Fewer cases than in PlanCycle: with nothing to hold or rub, tools differ only in whether a
    // popup, a timed wait or the finished spot comes next.
    if (t->opensPopup || t->opensPanel) {
        p.push_back(WaitFor([tool] { return OpenPopupOf(*tool) != nullptr; },
                            "the popup of " + t->Object().Name(), 8));
        p.push_back(WaitSeconds(0.7));
        p.push_back({[this, tool] {
                         PushFront(PlanPopup(tool));
                         return true;
                     },
                     false});
    } else if (t->needsWaitTime) {
        p.push_back(WaitFor([this, tool, done] { return done() && Settled(tool.Get()); },
                            "the wait on " + target->Name()));
    } else {
        p.push_back(WaitFor(done, "the tool to work on " + target->Name()));
    }
    p.push_back(CycleAgain(tool, subTool));
    return p;
}

// Follows PlanBones with the same pairs of piece and place, but taps the piece and then its place,
// and waits for the match before lifting another.
Bot::Plan Bot::PlanEasyBones(Ref<SceneObject> popup) {
    Plan p;
    BonePuzzleManager* game = FindComponentBelow<BonePuzzleManager>(popup.Get());
    std::vector<SceneObject*> all;
    Collect(popup.Get(), all);
    p.push_back(WaitSeconds(0.3));
    for (const auto& pieceObject : game->boneParts) {
        auto* piece = pieceObject ? pieceObject->GetComponent<BonePartScript>() : nullptr;
        if (!piece || piece->boneMatched) continue;
        SceneObject* slot = SlotOf(*piece, all);
        if (!slot) {
            Fail("no slot for " + pieceObject->Name());
            return p;
        }
        Ref<SceneObject> from = pieceObject.Get();
        Ref<SceneObject> to = slot;
        Ref<BonePartScript> script = piece;
        Plan lift = EasyTap([from] { return ScreenOf(from.Get()); });
        p.insert(p.end(), lift.begin(), lift.end());
        Plan put = EasyTap([to] { return ScreenOf(to.Get()); });
        p.insert(p.end(), put.begin(), put.end());
        p.push_back(WaitFor([script] { return !script || script->boneMatched; },
                            from->Name() + " to fit " + to->Name(), 5));
        p.push_back(WaitSeconds(0.1));
    }
    return p;
}

// One tap on the needle for each thread, in the list's order. The next tap waits until the thread
// is stitched, so a tap is not spent while the needle is still at work.
Bot::Plan Bot::PlanEasyStitches(Ref<SceneObject> popup) {
    Plan p;
    NeedleControls* game = popup->GetComponent<NeedleControls>();
    if (!game) game = FindComponentBelow<NeedleControls>(popup.Get());
    Ref<SceneObject> needle = game->needle.Get();
    p.push_back(WaitSeconds(0.3));
    for (const auto& t : game->threads) {
        Ref<SceneObject> thread = t.Get();
        Plan tap = EasyTap([needle] { return ScreenOf(needle.Get()); });
        p.insert(p.end(), tap.begin(), tap.end());
        p.push_back(WaitFor([thread] { return ThreadStitched(thread.Get()); },
                            (thread ? thread->Name() : std::string("a thread")) + " to be stitched",
                            5));
        p.push_back(WaitSeconds(0.2));
    }
    return p;
}

Vec2 Bot::ScreenPointOf(const SceneObject* object) {
    return ScreenOf(object);
}

// Prints the kept lines, a line for each tool, the counters by phase and last the verdict of
// Succeeded. Helpers show up in the kept lines but have no tool line.
void Bot::PrintReport(std::ostream& out) const {
    for (const auto& line : lines_) out << "bot: " << line << "\n";
    for (const auto& r : results_) {
        out << "tool " << r.name << " phase " << r.phase << " spots " << r.spots << " counted "
            << r.counted << (r.finished ? " finished" : " NOT finished") << "\n";
    }
    for (size_t k = 0; k < counters_.size(); ++k)
        out << "counters after phase " << k << ": " << CountersText(counters_[k]) << "\n";
    if (easy_) out << "bot: easy touch, " << movesWhileDown_ << " moves with the finger down\n";
    out << (Succeeded() ? "bot: every tool finished" : "bot: some tool did not finish") << "\n";
}

}  // namespace owie
