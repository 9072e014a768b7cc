/*
 * Runs the 2D overlap step in a real World and compares the begin, stay and end callbacks that
 * recorders write down with the expected lines. The fixture registers its own physics-step system
 * before it attaches Physics2D, so the step counter and any movement in beforeStep are in place
 * when that step's overlaps are worked out. A test builds objects, calls RunSteps to advance by
 * physics steps rather than frames, then reads its logs. Point queries and pointer presses are
 * checked against the same shapes. The last test stands apart from the fixture and loads shape
 * fields from scene text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/PointerDispatch.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/CircleShape.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/SceneLoader.h"

namespace owie {
namespace {

// Writes "begin B" (or "begin B@7" when it knows the step) for every overlap callback.
class Recorder : public Component {
public:
    // None of these targets is owned, and Note skips a null one. They point at locals of the test
    // or at the fixture, so they must outlive the last step that can call back.
    std::vector<std::string>* log = nullptr;
    const int* step = nullptr;
    std::vector<float>* deltas = nullptr;
    std::function<void(TriggerShape&)> onBegin;

    void OnOverlapBegin(TriggerShape& other) override {
        Note("begin", other);
        // Runs after the line is logged, so the begin is on record even when the callback destroys
        // the other object.
        if (onBegin) onBegin(other);
    }
    void OnOverlapStay(TriggerShape& other) override { Note("stay", other); }
    void OnOverlapEnd(TriggerShape& other) override { Note("end", other); }

private:
    // The other object's name is read during the callback, so an end caused by destruction still
    // needs that object to be readable at this point.
    void Note(const char* what, TriggerShape& other) {
        std::string line = std::string(what) + " " + other.Object().Name();
        if (step) line.append("@").append(std::to_string(*step));
        if (log) log->push_back(line);
        if (deltas) deltas->push_back(Time::DeltaTime());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Added first, so it runs before the overlap step of the same physics step.
        world.AddSystem(FramePhase::PhysicsStep, [this] {
            // Counted before beforeStep runs, so the first step is number 1 and beforeStep sees
            // the number of the step it is preparing.
            ++steps;
            if (beforeStep) beforeStep();
        });
        // Held in an optional so a test can detach physics with reset() while the world and its
        // objects live on.
        hooks.emplace(world);
        Physics2D::Attach(*hooks);
    }
    // The hooks were made on the world, so they go before it. This does nothing if the test has
    // already reset them.
    void TearDown() override { hooks.reset(); }

    // Frames at 60 per second until `n` more physics steps have run.
    void RunSteps(int n) {
        // A frame need not contain a physics step, so the loop watches the step count. The target
        // is checked between frames, so the exact counts in the tests rely on a 60 Hz frame
        // running at most one step.
        for (int target = steps + n; steps < target;) world.Step(1.0 / 60);
    }

    // Makes an object with one BoxShape, plus a Recorder when `log` is given. The position is in
    // world space even under a parent: Child and its Parent are both placed at x = -1 in the
    // topmost-shape test and both cover that point.
    SceneObject* Box(const char* name, Vec3 position, Vec2 size, std::vector<std::string>* log,
                     SceneObject* parent = nullptr) {
        SceneObject* o = world.CreateObject(name, parent);
        o->SetPosition(position);
        o->AddComponent<BoxShape>()->size = size;
        if (log) o->AddComponent<Recorder>()->log = log;
        return o;
    }

    // Declared before the hooks, so that it is destroyed after them.
    World world;
    std::optional<WorldHooks> hooks;
    int steps = 0;
    std::function<void()> beforeStep;
};

int Count(const std::vector<std::string>& log, const std::string& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// Works out the expected log from the geometry alone. B is at x = -1 on step 8 and x = 1 on step
// 16, so both logs should hold a begin at 8, stays from 9 to 16 and an end at 17. Touching edges
// count as an overlap.
TEST_F(PhysicsTest, MovingBoxBeginsStaysAndEndsOnTheRightSteps) {
    std::vector<std::string> aLog, bLog;
    std::vector<float> deltas;
    // No log here, because these recorders also need the step and delta targets and are added
    // below.
    SceneObject* a = Box("A", {0, 0, 0}, {1, 1}, nullptr);
    SceneObject* b = Box("B", {-3, 0, 0}, {1, 1}, nullptr);
    for (auto [o, log] : {std::pair{a, &aLog}, std::pair{b, &bLog}}) {
        auto* r = o->AddComponent<Recorder>();
        r->log = log;
        r->step = &steps;
        r->deltas = &deltas;
    }
    // B slides right a quarter unit per step; the unit boxes meet while |x| <= 1.
    auto xAt = [](int step) { return -3 + 0.25f * static_cast<float>(step); };
    // Moves B before the overlap step of the same physics step, so the position for step k is
    // judged in step k. Quarter units are exact in a float, so the touching positions at -1 and 1
    // suffer no rounding.
    beforeStep = [&] { b->SetPosition({xAt(steps), 0, 0}); };
    RunSteps(30);

    std::vector<std::string> expectA, expectB;
    for (int k = 1; k <= 30; ++k) {
        // For k = 1, `before` looks at xAt(0) = -3, which is where B was created.
        bool now = std::abs(xAt(k)) <= 1, before = std::abs(xAt(k - 1)) <= 1;
        const char* what = now && !before ? "begin" : now ? "stay" : before ? "end" : nullptr;
        if (!what) continue;
        std::string at = std::string("@").append(std::to_string(k));
        expectA.push_back(std::string(what).append(" B").append(at));
        expectB.push_back(std::string(what).append(" A").append(at));
    }
    // Comparing the whole log also catches repeated, missing or misordered callbacks.
    EXPECT_EQ(aLog, expectA);
    EXPECT_EQ(bLog, expectB);
    // Without this, the loop below would pass with nothing to check.
    ASSERT_FALSE(deltas.empty());
    // A callback sees the fixed step as its delta time, not the 1/60 second of the frame around
    // it.
    for (float d : deltas) EXPECT_EQ(d, Time::kFixedDelta);
}

TEST_F(PhysicsTest, EveryActiveComponentHearsButNotShapesOnOneObject) {
    std::vector<std::string> aLog, aOffLog, bLog, childLog;
    SceneObject* a = Box("A", {0, 0, 0}, {1, 1}, &aLog);
    auto* off = a->AddComponent<Recorder>();
    off->log = &aOffLog;
    // Switched off while its object and its neighbour, the other recorder, stay on, so the silence
    // can only come from this component's own state.
    off->SetEnabled(false);
    // A second shape on A overlaps A's first one: that pair is never reported.
    a->AddComponent<CircleShape>();
    // B covers x from 0.3 to 1.3 and A's box ends at 0.5, so the two share a strip 0.2 wide.
    SceneObject* b = Box("B", {0.8f, 0, 0}, {1, 1}, &bLog);
    // A child is an object of its own and pairs with its parent.
    Box("Child", {0.4f, 0.3f, 0}, {0.2f, 0.2f}, &childLog, b);
    RunSteps(1);

    // A's two shapes each pair with B and with Child.
    EXPECT_EQ(Count(aLog, "begin B"), 2);
    EXPECT_EQ(Count(aLog, "begin Child"), 2);
    // A line naming A in A's own log would mean its box and circle had been paired with each
    // other.
    EXPECT_EQ(Count(aLog, "begin A"), 0);
    EXPECT_EQ(Count(bLog, "begin A"), 2);
    EXPECT_EQ(Count(bLog, "begin Child"), 1);
    EXPECT_EQ(Count(childLog, "begin B"), 1);
    EXPECT_EQ(Count(childLog, "begin A"), 2);
    EXPECT_TRUE(aOffLog.empty());
    // Two begins for B and two for Child make up the whole log, so a pair's first step reports no
    // stay beside its begin.
    EXPECT_EQ(aLog.size(), 4u);
}

// The step skips components without overlap hooks; one hook alone is enough to be told.
TEST_F(PhysicsTest, AComponentWithOnlyOneOverlapHookHearsIt) {
    // The three local classes differ only in which hook they override, which is what the
    // WantsOverlaps and WantsOverlapStay checks at the end tell apart.
    class EndOnly : public Component {
    public:
        std::vector<std::string> log;
        void OnOverlapEnd(TriggerShape& other) override {
            log.push_back("end " + other.Object().Name());
        }
    };
    class StayOnly : public Component {
    public:
        std::vector<std::string> log;
        void OnOverlapStay(TriggerShape& other) override {
            log.push_back("stay " + other.Object().Name());
        }
    };
    class NoHooks : public Component {};
    SceneObject* a = Box("A", {0, 0, 0}, {1, 1}, nullptr);
    a->AddComponent<NoHooks>();
    auto* endOnly = a->AddComponent<EndOnly>();
    SceneObject* b = Box("B", {0.5f, 0, 0}, {1, 1}, nullptr);
    auto* stayOnly = b->AddComponent<StayOnly>();
    // The first step is the begin, which neither component overrides. The second and third are
    // stays, hence the two stay lines.
    RunSteps(3);
    EXPECT_TRUE(endOnly->log.empty());
    EXPECT_EQ(stayOnly->log, (std::vector<std::string>{"stay A", "stay A"}));
    b->SetPosition({5, 0, 0});
    // B is now far out of reach, so this step gives the end and no third stay.
    RunSteps(1);
    EXPECT_EQ(endOnly->log, (std::vector<std::string>{"end B"}));
    EXPECT_EQ(stayOnly->log.size(), 2u);
    // Asked after begin, stay and end have all been due. StayOnly heard two stays and still
    // answers false to WantsOverlaps, so stay has a flag of its own.
    EXPECT_FALSE(a->GetComponent<NoHooks>()->WantsOverlaps());
    EXPECT_FALSE(endOnly->WantsOverlapStay());
    EXPECT_FALSE(stayOnly->WantsOverlaps());
}

// An overlap must also end when a shape drops out without moving. A hears the end in all three
// cases, while B hears it only if its recorder is still active.
TEST_F(PhysicsTest, SwitchingOffDeactivatingOrDestroyingEndsTheOverlap) {
    enum class Action { SwitchOff, Deactivate, Destroy };
    struct Case {
        const char* name;
        Action action;
        bool goneSideHears;  // B's own recorder still active
    };
    const Case cases[] = {
        {"shape switched off", Action::SwitchOff, true},
        {"object deactivated", Action::Deactivate, false},
        {"object destroyed", Action::Destroy, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> aLog, bLog;
        SceneObject* a = Box("A", {0, 0, 0}, {1, 1}, &aLog);
        SceneObject* b = Box("B", {0.5f, 0, 0}, {1, 1}, &bLog);
        RunSteps(2);
        ASSERT_EQ(aLog, (std::vector<std::string>{"begin B", "stay B"})) << c.name;
        // Drops the begin and the stay, so the checks below see only what the action causes.
        aLog.clear();
        bLog.clear();

        switch (c.action) {
            case Action::SwitchOff:
                b->GetComponent<BoxShape>()->SetEnabled(false);
                break;
            case Action::Deactivate:
                b->SetActive(false);
                break;
            case Action::Destroy:
                world.Destroy(b);
                break;
        }
        // One step is enough for the end; the other two show that it is not repeated and that no
        // stay follows it.
        RunSteps(3);
        EXPECT_EQ(aLog, std::vector<std::string>{"end B"}) << c.name;
        EXPECT_EQ(bLog,
                  c.goneSideHears ? std::vector<std::string>{"end A"} : std::vector<std::string>{})
            << c.name;

        // Back on, the pair starts over.
        if (c.action != Action::Destroy) {
            aLog.clear();
            // Both switches are set whichever action was taken, and the one that was already on
            // stays as it was.
            b->GetComponent<BoxShape>()->SetEnabled(true);
            b->SetActive(true);
            RunSteps(1);
            EXPECT_EQ(aLog, std::vector<std::string>{"begin B"}) << c.name;
            // Done only here because in the Destroy case B has already gone and the pointer must
            // not be used again.
            world.Destroy(b);
        }
        world.Destroy(a);
        // Lets the removal and any last callbacks happen while aLog and bLog still exist. The
        // recorders hold pointers to them, and the next round makes new ones.
        RunSteps(1);
    }
}

// The boxes sit at x = 0, 0.2 and 0.4 and are one unit wide, so all three pairs begin in the first
// step. Removing B from inside a callback changes the set of pairs while that step is still
// reporting.
TEST_F(PhysicsTest, DestroyingAnObjectInsideBeginIsSafe) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "destroyed at once" : "destroyed after the step");
        std::vector<std::string> aLog, bLog, cLog;
        SceneObject* a = Box("A", {0, 0, 0}, {1, 1}, &aLog);
        SceneObject* b = Box("B", {0.2f, 0, 0}, {1, 1}, &bLog);
        SceneObject* c = Box("C", {0.4f, 0, 0}, {1, 1}, &cLog);
        // The first Begin that A or C hears takes B away, while other Begins are still due.
        Ref<SceneObject> doomed(b);
        // A and C share this callback. The Ref empties once B is gone, so a later begin does not
        // reach for a dead object. It captures locals by reference, so A and C must not outlive
        // this round.
        auto destroyB = [&](TriggerShape&) {
            if (!doomed) return;
            if (immediate) {
                world.DestroyImmediate(doomed.Get());
            } else {
                world.Destroy(doomed.Get());
            }
        };
        a->GetComponent<Recorder>()->onBegin = destroyB;
        c->GetComponent<Recorder>()->onBegin = destroyB;
        RunSteps(3);

        EXPECT_FALSE(doomed);
        // Whoever heard of B's arrival hears of its end, and nobody hears an end alone.
        for (const auto* log : {&aLog, &cLog}) {
            // Whether A or C hears of B at all depends on the order in which the pairs are
            // reported, so the test fixes only an upper bound and the match between begins and
            // ends.
            EXPECT_LE(Count(*log, "begin B"), 1);
            EXPECT_EQ(Count(*log, "end B"), Count(*log, "begin B"));
            EXPECT_EQ(Count(*log, "stay B"), 0);
        }
        // A and C carry on.
        EXPECT_EQ(Count(aLog, "begin C"), 1);
        // A begin in step 1 leaves stays in steps 2 and 3.
        EXPECT_EQ(Count(aLog, "stay C"), 2);
        EXPECT_EQ(Count(cLog, "stay A"), 2);
        world.Destroy(a);
        world.Destroy(c);
        RunSteps(1);
    }
}

// At 45 degrees the bar reaches 2 units along the diagonal, and the probe's nearest corner at
// (1.1, 1.1) is about 1.56 away, so they meet. Halving the x scale cuts the reach to 1, which
// falls short. At 135 degrees the bar's upright bounding box extends to about 1.48 and would still
// touch the probe, so that case needs a test that follows the rotation.
TEST_F(PhysicsTest, RotationAndScaleDecideTheOverlap) {
    struct Case {
        float rotation;
        Vec3 scale;
        bool overlap;
    };
    // A 4 x 0.2 bar through the origin; a small box sits on the 45 degree diagonal.
    const Case cases[] = {
        {0, {1, 1, 1}, false},
        {45, {1, 1, 1}, true},
        {135, {1, 1, 1}, false},
        {45, {0.5f, 1, 1}, false},  // too short to reach
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        SceneObject* bar = Box("Bar", {0, 0, 0}, {4, 0.2f}, nullptr);
        bar->SetLocalRotation(c.rotation);
        bar->SetLocalScale(c.scale);
        SceneObject* probe = Box("Probe", {1.3f, 1.3f, 0}, {0.4f, 0.4f}, &log);
        RunSteps(1);
        EXPECT_EQ(log,
                  c.overlap ? std::vector<std::string>{"begin Bar"} : std::vector<std::string>{})
            << "rotation " << c.rotation << ", scale x " << c.scale.x;
        world.Destroy(bar);
        world.Destroy(probe);
        // Clears both objects out before the next case and before `log` goes out of scope.
        RunSteps(1);
    }
}

TEST_F(PhysicsTest, DetachForgetsPairsAndStopsReporting) {
    std::vector<std::string> log;
    Box("A", {0, 0, 0}, {1, 1}, &log);
    Box("B", {0.5f, 0, 0}, {1, 1}, nullptr);
    RunSteps(1);
    ASSERT_EQ(log, std::vector<std::string>{"begin B"});
    // Detaching is silent: the log still holds one line afterwards, with no end for the pair that
    // was overlapping.
    hooks.reset();
    EXPECT_FALSE(Physics2D::IsAttached());
    // Steps are still counted because the fixture's system was added to the world directly, not
    // through the hooks.
    RunSteps(3);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    hooks.emplace(world);
    Physics2D::Attach(*hooks);
    // A second begin instead of a stay shows that the earlier pair was not remembered.
    RunSteps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"begin B", "begin B"}));
}

// The lower z is nearer, so Front at -1 covers Back at 0. Child has the same depth as Parent and
// wins by coming after it in the hierarchy.
TEST_F(PhysicsTest, OverlapPointPicksTheTopmostShape) {
    Box("Back", {0, 0, 0}, {4, 4}, nullptr);
    Box("Front", {1, 0, -1}, {1, 1}, nullptr);
    SceneObject* parent = Box("Parent", {-1, 0, -1}, {1, 1}, nullptr);
    Box("Child", {-1, 0, -1}, {1, 1}, nullptr, parent);
    // Same depth: the one later in the hierarchy is drawn over the other, whatever the
    // creation order.
    Box("Late", {0, 1.5f, -2}, {0.5f, 0.5f}, nullptr);
    // Created after Late but moved to the front of the sibling order, so Late should win. Going by
    // creation order would pick Early.
    Box("Early", {0, 1.5f, -2}, {0.5f, 0.5f}, nullptr)->SetSiblingIndex(0);
    // At z = -5 it would be the topmost shape at its point, but it is switched off, so the query
    // should fall through to Back, which reaches 2 units each way.
    SceneObject* hidden = Box("Hidden", {1.8f, -1.8f, -5}, {0.2f, 0.2f}, nullptr);
    hidden->GetComponent<BoxShape>()->SetEnabled(false);

    struct Case {
        Vec2 point;
        const char* expected;  // null: nothing there
    };
    const Case cases[] = {
        {{1, 0}, "Front"},       {{-1, 0}, "Child"}, {{0, 1.5f}, "Late"},
        {{1.8f, -1.8f}, "Back"}, {{3, 3}, nullptr},
    };
    for (const Case& c : cases) {
        TriggerShape* hit = Physics2D::OverlapPoint(c.point);
        if (!c.expected) {
            EXPECT_EQ(hit, nullptr) << c.point.x << ", " << c.point.y;
        } else {
            ASSERT_NE(hit, nullptr) << c.expected;
            EXPECT_EQ(hit->Object().Name(), c.expected);
        }
    }
}

// A press and OverlapPoint follow different rules. pointerTarget and pointerWhenOff change only
// what a press hits, OverlapPoint goes by whether the shape is on, and an inactive object is found
// by neither.
TEST_F(PhysicsTest, PointerHitsHonourTheShapesPressSettings) {
    Screen::SetSize(720, 1280, 320);
    world.CreateObject("Main Camera")->AddComponent<Camera>();
    struct Case {
        const char* name;
        bool enabled, pointerTarget, pointerWhenOff, active;
        const char* pressed;  // what a press hits
        const char* overlap;  // what OverlapPoint finds
    };
    const Case cases[] = {
        {"plain shape", true, true, false, true, "Piece", "Piece"},
        {"switched off", false, true, false, true, "Back", "Back"},
        {"switched off, pressable", false, true, true, true, "Piece", "Back"},
        {"not a press target", true, false, false, true, "Back", "Piece"},
        {"inactive object", false, true, true, false, "Back", "Back"},
    };
    for (const Case& c : cases) {
        SceneObject* back = Box("Back", {0, 0, 0}, {4, 4}, nullptr);
        SceneObject* piece = Box("Piece", {1, 1, -1}, {1, 1}, nullptr);
        auto* shape = piece->GetComponent<BoxShape>();
        shape->SetEnabled(c.enabled);
        shape->pointerTarget = c.pointerTarget;
        shape->pointerWhenOff = c.pointerWhenOff;
        piece->SetActive(c.active);

        // The point lies inside Piece, which covers 0.5 to 1.5 on both axes, and inside Back
        // behind it. Going from world to screen through the camera keeps the test free of
        // hard-coded pixels.
        Vec3 screen = Camera::Main()->WorldToScreenPoint({1.2f, 0.9f, 0});
        SceneObject* pressed = PointerDispatch::HitAt(screen.XY());
        ASSERT_NE(pressed, nullptr) << c.name;
        EXPECT_EQ(pressed->Name(), c.pressed) << c.name;
        TriggerShape* overlap = Physics2D::OverlapPoint({1.2f, 0.9f});
        ASSERT_NE(overlap, nullptr) << c.name;
        EXPECT_EQ(overlap->Object().Name(), c.overlap) << c.name;
        // No step runs in this test, so the objects are removed at once and cannot show up in the
        // next case's queries.
        world.DestroyImmediate(back);
        world.DestroyImmediate(piece);
    }
    // With physics detached, a press over the middle of Back should find nothing: shapes take
    // presses only through the attached service.
    hooks.reset();
    Box("Back", {0, 0, 0}, {4, 4}, nullptr);
    EXPECT_EQ(PointerDispatch::HitAt(Camera::Main()->WorldToScreenPoint({0, 0, 0}).XY()), nullptr);
}

TEST(PhysicsSceneDataTest, ShapeFieldsLoadFromSceneFiles) {
    // The component type names in the scene must be known before Build looks them up.
    RegisterPhysicsTypes();
    World world;
    std::vector<std::string> problems;
    auto doc = SceneLoader::Parse(R"({"objects": [{"name": "Bone", "components": [
        {"type": "BoxShape", "enabled": false, "offset": [0.5, -1], "size": [2, 3],
         "pointerTarget": false, "pointerWhenOff": true},
        {"type": "CircleShape", "offset": [1, 2], "radius": 0.25, "pointerWhenOff": true}]}]})",
                                  "Bone.json", problems);
    ASSERT_TRUE(doc) << ::testing::PrintToString(problems);
    auto built = SceneLoader::Build(*doc, "Bone.json", world, problems);
    ASSERT_TRUE(built) << ::testing::PrintToString(problems);
    SceneLoader::Activate(*built);
    SceneObject* bone = world.Find("Bone");
    ASSERT_NE(bone, nullptr);
    auto* box = bone->GetComponent<BoxShape>();
    auto* circle = bone->GetComponent<CircleShape>();
    ASSERT_TRUE(box && circle);
    EXPECT_FALSE(box->Enabled());
    EXPECT_EQ(box->offset, (Vec2{0.5f, -1}));
    EXPECT_EQ(box->size, (Vec2{2, 3}));
    EXPECT_FALSE(box->pointerTarget);
    EXPECT_TRUE(box->pointerWhenOff);
    // The circle's entry leaves out `enabled` and `pointerTarget`, so this and the pointerTarget
    // check below show that both default to true.
    EXPECT_TRUE(circle->Enabled());
    EXPECT_EQ(circle->offset, (Vec2{1, 2}));
    EXPECT_FLOAT_EQ(circle->radius, 0.25f);
    EXPECT_TRUE(circle->pointerTarget);
    EXPECT_TRUE(circle->pointerWhenOff);
    EXPECT_EQ(box->TypeName(), "BoxShape");
}

}  // namespace
}  // namespace owie
