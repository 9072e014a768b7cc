/*
 * Drives a World through steps, activation switches, pauses and destruction, and checks which
 * component callbacks run and in what order. Recorder components append "tag.event" strings to one
 * shared list, which the fixture clears before each test, and the tests compare that list with the
 * exact sequence expected. Creation, enabling and disabling are recorded inside the call that
 * causes them, while first-frame and frame callbacks come only from World::Step. Destroyed objects
 * stay reachable through Ref until the world flushes them, so tests look at the handles on both
 * sides of that point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace owie {
namespace {

// Lives at namespace scope, so it keeps its content from one test to the next although GoogleTest
// builds a new fixture each time. Without the clear in SetUp, a test would compare against
// callbacks from the tests before it.
std::vector<std::string> events;

class Recorder : public Component {
public:
    std::string tag;
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    void OnCreate() override { events.push_back(tag + ".create"); }
    void OnEnable() override { events.push_back(tag + ".enable"); }
    void OnDisable() override { events.push_back(tag + ".disable"); }
    void OnFirstFrame() override { events.push_back(tag + ".first"); }
    void OnFrame() override { events.push_back(tag + ".frame"); }
    void OnDestroy() override { events.push_back(tag + ".destroy"); }
};

// Overrides no callback, so the frame pass has nothing to call on it.
class Quiet : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    World world;
};

TEST_F(LifecycleTest, CallbacksRunInOrderOnActiveObject) {
    SceneObject* o = world.CreateObject("A");
    o->AddComponent<Recorder>("a");
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    // The first two entries come from AddComponent on an active object, before any step. The first
    // Step adds "a.first" and "a.frame", the second only "a.frame".
    EXPECT_EQ(events,
              (std::vector<std::string>{"a.create", "a.enable", "a.first", "a.frame", "a.frame"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsCreateOnFirstActivationOnly) {
    SceneObject* o = world.CreateObject("A");
    o->SetActive(false);
    o->AddComponent<Recorder>("a");
    world.Step(1.0 / 60);
    // On an inactive object even OnCreate is held back, and a step does not trigger it.
    EXPECT_TRUE(events.empty());
    o->SetActive(true);
    o->SetActive(false);
    o->SetActive(true);
    // No step runs after the activation, so the list holds what SetActive itself caused. The
    // second activation adds only "a.enable", since creation happens once, and OnFirstFrame is
    // absent because it waits for a frame.
    EXPECT_EQ(events, (std::vector<std::string>{"a.create", "a.enable", "a.disable", "a.enable"}));
}

TEST_F(LifecycleTest, ChildFollowsParentActivity) {
    SceneObject* parent = world.CreateObject("P");
    SceneObject* child = world.CreateObject("C", parent);
    child->AddComponent<Recorder>("c");
    parent->SetActive(false);
    // The child's own switch is untouched; only the combined state goes off, so turning the parent
    // on again would be enough to bring it back.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    world.Step(1.0 / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"c.create", "c.enable", "c.disable"}));
}

TEST_F(LifecycleTest, SwitchedOffComponentGetsNoFrames) {
    SceneObject* o = world.CreateObject("A");
    auto* r = o->AddComponent<Recorder>("a");
    r->SetEnabled(false);
    world.Step(1.0 / 60);
    // The component was switched off before its first step, so neither OnFirstFrame nor OnFrame
    // may appear.
    EXPECT_EQ(events, (std::vector<std::string>{"a.create", "a.enable", "a.disable"}));
    r->SetEnabled(true);
    world.Step(1.0 / 60);
    EXPECT_EQ(events.back(), "a.frame");
}

TEST_F(LifecycleTest, DestructionIsDeferredAndHandlesFindGone) {
    SceneObject* o = world.CreateObject("A");
    SceneObject* child = world.CreateObject("B", o);
    auto* r = child->AddComponent<Recorder>("b");
    Ref<SceneObject> ref(o);
    Ref<Recorder> comp(r);
    world.Destroy(o);
    EXPECT_TRUE(ref);  // still there until the safe point
    // Flushing removes the whole subtree: the child and its component go although only the parent
    // was passed to Destroy.
    world.FlushDestroyed();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_EQ(comp.Get(), nullptr);
    // OnDisable comes before OnDestroy, so a component can rely on being switched off by the time
    // it is destroyed.
    EXPECT_EQ(events, (std::vector<std::string>{"b.create", "b.enable", "b.disable", "b.destroy"}));
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyFromOwnFrameCallbackIsSafe) {
    class SelfDestroy : public Component {
    public:
        // The object is asked to go while its own component is still on the call stack, so it has
        // to stay alive at least until this call returns.
        void OnFrame() override { Object().GetWorld().Destroy(&Object()); }
    };
    SceneObject* o = world.CreateObject("A");
    o->AddComponent<SelfDestroy>();
    Ref<SceneObject> ref(o);
    world.Step(1.0 / 60);
    // No explicit flush is needed here: Step reaches the safe point itself before it returns.
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, PersistentRootsSurviveSceneUnload) {
    SceneObject* keep = world.CreateObject("Keep");
    SceneObject* drop = world.CreateObject("Drop");
    // The mark is put on a child, yet it is the root "Keep" that must survive: persistence covers
    // the whole tree the marked object sits in.
    world.MarkPersistent(world.CreateObject("Inner", keep));
    Ref<SceneObject> keepRef(keep), dropRef(drop);
    world.DestroySceneObjects();
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(dropRef);
}

TEST_F(LifecycleTest, FindByNameAndPathSeesActiveObjectsOnly) {
    SceneObject* canvas = world.CreateObject("Canvas");
    SceneObject* popups = world.CreateObject("PopUps", canvas);
    SceneObject* rate = world.CreateObject("PopUpRate", popups);
    EXPECT_EQ(world.Find("PopUpRate"), rate);
    EXPECT_EQ(world.Find("Canvas/PopUps/PopUpRate"), rate);
    EXPECT_EQ(canvas->Find("PopUps/PopUpRate"), rate);
    // Without a leading slash a path may start at any depth, so "PopUps" matches below "Canvas".
    EXPECT_EQ(world.Find("PopUps/PopUpRate"), rate);
    EXPECT_EQ(world.Find("/Canvas/PopUps/PopUpRate"), rate);
    // A leading slash ties the first name to a root, and "PopUps" is not one.
    EXPECT_EQ(world.Find("/PopUps/PopUpRate"), nullptr);
    EXPECT_EQ(world.Find("Canvas/PopUps/Missing"), nullptr);
    // Switching off the middle object hides everything below it from World::Find, although the
    // target's own switch is still on.
    popups->SetActive(false);
    EXPECT_EQ(world.Find("PopUpRate"), nullptr);
    EXPECT_EQ(world.Find("Canvas/PopUps/PopUpRate"), nullptr);
    EXPECT_EQ(canvas->Find("PopUps/PopUpRate"),
              rate);  // a path below an object finds inactive ones
}

TEST_F(LifecycleTest, QuietComponentsAreSkippedByFramePass) {
    SceneObject* o = world.CreateObject("A");
    o->AddComponent<Quiet>();
    o->AddComponent<Recorder>("a");
    world.Step(1.0 / 60);
    // The quiet component comes first on the object, so this also shows that skipping it does not
    // stop the pass from reaching the one behind it.
    EXPECT_EQ(events.back(), "a.frame");
}

// The frame pass keeps its list between frames; every kind of hierarchy change between two
// frames must show in the next one, in hierarchy order.
TEST_F(LifecycleTest, FramePassFollowsEveryHierarchyChange) {
    SceneObject* a = world.CreateObject("A");
    SceneObject* b = world.CreateObject("B");
    a->AddComponent<Recorder>("a");
    auto* rb = b->AddComponent<Recorder>("b");
    SceneObject* c = world.CreateObject("C", a);
    c->SetActive(false);
    c->AddComponent<Recorder>("c");
    // Returns the tags that got OnFrame in one step, in call order. The first step takes up the
    // change and uses up any first-frame calls; clearing between the two keeps tags from appearing
    // twice. "a.first" is filtered out and "a.frame" is cut to "a".
    auto frame = [&] {
        world.Step(1.0 / 60);
        events.clear();
        world.Step(1.0 / 60);
        std::vector<std::string> frames;
        for (const auto& e : events) {
            if (e.ends_with(".frame")) frames.push_back(e.substr(0, e.find('.')));
        }
        return frames;
    };
    using Order = std::vector<std::string>;
    EXPECT_EQ(frame(), (Order{"a", "b"}));
    c->SetActive(true);
    // Order is depth first: "c" is a child of the first root, so it comes before the second root
    // "b".
    EXPECT_EQ(frame(), (Order{"a", "c", "b"}));
    rb->SetEnabled(false);
    EXPECT_EQ(frame(), (Order{"a", "c"}));
    rb->SetEnabled(true);
    b->SetSiblingIndex(0);
    // Index 0 among the roots puts "b" ahead of "a", and "c" stays behind its parent.
    EXPECT_EQ(frame(), (Order{"b", "a", "c"}));
    c->SetParent(b);
    EXPECT_EQ(frame(), (Order{"b", "c", "a"}));
    a->AddComponent<Recorder>("d");
    // The new component shares an object with "a" and follows it in the order they were added.
    EXPECT_EQ(frame(), (Order{"b", "c", "a", "d"}));
    world.Destroy(b);
    // "c" was moved under "b" earlier, so it disappears together with it.
    EXPECT_EQ(frame(), (Order{"a", "d"}));
}

// A component added by another's frame call waits for the next frame, as a fresh list would.
TEST_F(LifecycleTest, ComponentAddedDuringTheFramePassStartsNextFrame) {
    class Adder : public Component {
    public:
        void OnFrame() override {
            // The pointer doubles as a guard, so later frames do not add a second Recorder.
            if (!added) added = Object().AddComponent<Recorder>("late");
        }
        Recorder* added = nullptr;
    };
    SceneObject* o = world.CreateObject("A");
    o->AddComponent<Adder>();
    world.Step(1.0 / 60);
    // Create and enable run inside AddComponent, in the middle of the pass; the first-frame and
    // frame calls wait.
    EXPECT_EQ(events, (std::vector<std::string>{"late.create", "late.enable"}));
    world.Step(1.0 / 60);
    EXPECT_EQ(events,
              (std::vector<std::string>{"late.create", "late.enable", "late.first", "late.frame"}));
}

class PauseWatcher : public Component {
public:
    // One entry per OnPause call, so a repeated notification would show as an extra element.
    std::vector<bool> notes;
    int frames = 0;
    void OnFrame() override { ++frames; }
    void OnPause(bool paused) override { notes.push_back(paused); }
};

// Adds one to the caller's counter after a second of game time. The pointer must stay valid for as
// long as the routine lives.
Routine AfterOneSecond(int* done) {
    co_await Wait(1.0);
    ++*done;
}

TEST_F(LifecycleTest, PauseHoldsGameTimeCallbacksAndRoutinesUntilResume) {
    auto* watcher = world.CreateObject("W")->AddComponent<PauseWatcher>();
    int inputs = 0, done = 0;
    world.AddSystem(FramePhase::Input, [&] { ++inputs; });
    world.Step(1.0 / 60);
    watcher->StartRoutine(AfterOneSecond(&done));
    // Thirty frames use up half of the one-second wait before the pause begins.
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 60);

    world.NotifyPause(true);
    double gameTime = Time::GameTime(), realTime = Time::RealTime();
    uint64_t frame = Time::FrameCount();
    int frames = watcher->frames, inputsBefore = inputs;
    // 600 steps of 1/60 s are ten seconds, far more than the half second left, so a wait counting
    // real time would finish here.
    for (int i = 0; i < 600; ++i) world.Step(1.0 / 60);
    EXPECT_EQ(Time::GameTime(), gameTime);
    EXPECT_EQ(Time::FrameCount(), frame);
    EXPECT_NEAR(Time::RealTime(), realTime + 10, 1e-9);
    EXPECT_EQ(watcher->frames, frames);
    EXPECT_EQ(done, 0);
    // Input still runs, or the resume could never arrive.
    EXPECT_EQ(inputs, inputsBefore + 600);

    world.NotifyPause(false);
    // The routine's second goes on from the half it had: 30 more frames, not 60 or 0.
    for (int i = 0; i < 29; ++i) world.Step(1.0 / 60);
    EXPECT_EQ(done, 0);
    world.Step(1.0 / 60);
    EXPECT_EQ(done, 1);
    // One call for each switch and none for the 600 paused steps.
    EXPECT_EQ(watcher->notes, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace owie
