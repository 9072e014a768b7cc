/*
 * Drives Animator through small JSON scenes and checks the poses it writes, the events it calls,
 * the states it enters and the problems that bad clip data raises. A test builds its scene text,
 * often with Panel, and passes it to Load or Problems, which parse, build and activate it in the
 * fixture's world. Run then steps that world in frames of fixed length, and Root and Anim find the
 * objects to check. Events report through Recorder components, whose list of calls is compared
 * with the expected order. A second scene needs Clear first, because lookups go by root name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTypes.h"

namespace owie::test {
namespace {

// Notes what animation events call on it.
class Recorder : public Component {
public:
    std::vector<std::string> calls;
    void Note(std::string text) { calls.push_back(text); }
    // Destroys the object that owns this component while an event is still calling it, so nothing
    // that uses the component may follow.
    void Vanish() { Object().GetWorld().DestroyImmediate(&Object()); }
};

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiTypes();
        RegisterAnimationTypes();
        // Scenes name the type and its operations by these strings. A call to an operation not
        // listed here, such as 'Jump' in the bad-data cases, is a load problem.
        TypeRegistry::Get()
            .Add<Recorder>("Recorder")
            .Operation("Note", &Recorder::Note)
            .Operation("Vanish", &Recorder::Vanish);
        // A clip given as a plain name, such as "PopUpOpen", is read from here, so this is set
        // before a scene is loaded.
        AnimationClip::SetDirectory(OWIE_TEST_DATA_DIR "/clips");
        AttachAnimation(hooks);
    }

    // Loads a scene of these objects (a JSON list) and brings it to life.
    std::vector<std::string> Problems(const std::string& objects) {
        std::vector<std::string> problems;
        auto doc = SceneLoader::Parse(R"({"objects": )" + objects + "}", "Test.json", problems);
        // Later stages run only when the earlier one gave a result, so a faulty scene stops with
        // its messages in problems and is not activated.
        if (doc && SceneLoader::ExpandTemplates(*doc, "Test.json", problems)) {
            if (auto built = SceneLoader::Build(*doc, "Test.json", world, problems)) {
                SceneLoader::Activate(*built);
            }
        }
        return problems;
    }
    // Returns void because ASSERT_TRUE needs it. A failed assertion leaves just this function, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Load(const std::string& objects) {
        auto problems = Problems(objects);
        ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }
    SceneObject* Root(const std::string& name) const {
        for (const auto& r : world.Roots()) {
            if (r->Name() == name) return r.get();
        }
        return nullptr;
    }
    Animator* Anim(const std::string& root = "Panel") const {
        SceneObject* o = Root(root);
        return o ? o->GetComponent<Animator>() : nullptr;
    }
    // The flush comes after the walk over Roots. Clearing before the next Load keeps Root from
    // finding an old Panel ahead of the new one.
    void Clear() {
        for (const auto& r : world.Roots()) world.Destroy(r.get());
        world.FlushDestroyed();
    }
    // Rounds to whole frames and takes at least one: 0.25 s is 15 steps of 1/60, and 3 s in frames
    // of 0.45 is 7 steps, or 3.15 s.
    void Run(double seconds, double frame = 1.0 / 60) {
        for (long n = std::max(1L, std::lround(seconds / frame)); n > 0; --n) world.Step(frame);
    }

    // Declared before hooks, which is built from it and destroyed first.
    World world;
    WorldHooks hooks{world};
};

// A panel playing one clip, "Show", of these tracks and events.
std::string Panel(const std::string& clip, const std::string& extraComponents = "") {
    // Extra components land in front of the Animator and must end in a comma. No entry is named,
    // and the tests count on Show, the first state, starting by itself. The Log root stays outside
    // the panel, so its recorder outlives a destroyed panel.
    return R"([{"name": "Panel", "position": [0, 0, 5], "components": [)" + extraComponents +
           R"({"type": "Animator", "states": [{"name": "Show", "clip": )" + clip +
           R"(}, {"name": "Other"}]}],
      "children": [{"name": "Lid", "components": [{"type": "Image", "color": [0.3, 0.3, 0.3, 1]}],
                    "children": [{"name": "Star", "components": [{"type": "Image"}]}]}]},
      {"name": "Log", "components": [{"type": "Recorder"}]}])";
}

TEST_F(AnimatorTest, NumbersBlendBetweenKeysAndFlagsAndSpritesStep) {
    ASSERT_NO_FATAL_FAILURE(Load(Panel(R"({"duration": 1, "tracks": [
        {"property": "position", "keys": [[0, [0, 0]], [1, [10, 20]]]},
        {"property": "rotation", "keys": [{"time": 0, "value": 0, "ease": "smooth"}, [1, 90]]},
        {"path": "Lid", "property": "alpha", "keys": [[0, 0], [1, 1]]},
        {"path": "Lid", "property": "sprite", "keys": [[0, "Shut"], [0.4, "Ajar"]]},
        {"path": "Lid", "property": "imageEnabled", "keys": [[0, false], [0.4, true]]},
        {"path": "Lid/Star", "property": "active", "keys": [[0, false], [0.4, true]]},
        {"path": "Lid/Star", "property": "color", "keys": [[0, "#000000"], [1, [1, 0.5, 0, 0.5]]]}]})")));
    SceneObject* panel = Root("Panel");
    SceneObject* lid = panel->Find("Lid");
    SceneObject* star = panel->Find("Lid/Star");
    auto* lidImage = lid->GetComponent<Image>();
    auto* starImage = star->GetComponent<Image>();

    double played = 0;
    for (double t : {0.0, 0.25, 0.75, 1.5}) {
        SCOPED_TRACE("t = " + std::to_string(t));
        // The times are absolute, so each pass runs just the difference. At 0 nothing is run,
        // because Run would take a step; the pose must already be there after loading.
        if (t > played) Run(t - played);
        played = t;
        float u = static_cast<float>(std::min(t, 1.0));
        // The smooth ease is a cubic with flat ends: at u = 0.25 it gives 0.0625 * 2.5 = 0.156, so
        // the rotation is about 14 degrees and not the 22.5 of a straight blend.
        float smooth = u * u * (3 - 2 * u);
        // Values that cannot blend hold the last key reached: at 0.25 s still the first one, at
        // 0.75 s the one from 0.4.
        bool stepped = t >= 0.4;
        EXPECT_NEAR(panel->LocalPosition().x, 10 * u, 1e-3);
        EXPECT_NEAR(panel->LocalPosition().y, 20 * u, 1e-3);
        EXPECT_EQ(panel->LocalPosition().z, 5);  // a two-number track leaves z alone
        EXPECT_NEAR(panel->LocalRotation(), 90 * smooth, 1e-2);
        EXPECT_EQ(panel->LocalScale(), (Vec3{1, 1, 1}));  // no scale track, no scale writes
        EXPECT_NEAR(lidImage->color.a, u, 1e-4);
        EXPECT_FLOAT_EQ(lidImage->color.r, 0.3f);  // alpha only
        EXPECT_EQ(lidImage->sprite.name, stepped ? "Ajar" : "Shut");
        EXPECT_EQ(lidImage->Enabled(), stepped);
        EXPECT_EQ(star->ActiveSelf(), stepped);
        // Star is switched off until 0.4 s, yet its colour has to move from the start, so inactive
        // targets are written too.
        EXPECT_NEAR(starImage->color.r, u, 1e-4);
        EXPECT_NEAR(starImage->color.g, 0.5f * u, 1e-4);
        // A hex colour without alpha counts as opaque, so alpha goes from 1 to 0.5 and is 0.875 at
        // u = 0.25.
        EXPECT_NEAR(starImage->color.a, 1 - 0.5f * u, 1e-4);
    }
}

TEST_F(AnimatorTest, PlayAppliesThePoseOfItsStartTimeAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Load(
        Panel(R"({"tracks": [{"property": "position", "keys": [[0, [0, 0]], [0.5, [10, 0]]]}]})")));
    Animator* anim = Anim();
    SceneObject* panel = Root("Panel");
    Run(0.1);
    // The start is a fraction of the clip, which lasts until its last key at 0.5 s, so 0.5 means
    // 0.25 s and x = 5. Going from late to early shows that replaying the current state moves back
    // too.
    for (float start : {1.0f, 0.5f, 0.0f}) {
        anim->Play("Show", 0, start);
        EXPECT_NEAR(panel->LocalPosition().x, 10 * start, 1e-4) << "from " << start;
        EXPECT_FLOAT_EQ(anim->NormalizedTime(), start);
    }
}

TEST_F(AnimatorTest, NormalizedTimeKeepsGrowingAfterTheClipEnds) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        Clear();
        ASSERT_NO_FATAL_FAILURE(Load(Panel(
            R"({"loop": )" + std::string(loop ? "true" : "false") +
            R"(, "tracks": [{"property": "position", "keys": [[0, [0, 0]], [0.5, [10, 0]]]}]})")));
        Run(1.25);  // two and a half times the clip
        EXPECT_NEAR(Anim()->NormalizedTime(), 2.5, 1e-3);
        // A loop drops the whole rounds, leaving 0.5 and so x = 5; a single play stays on its last
        // key at 10.
        EXPECT_NEAR(Root("Panel")->LocalPosition().x, loop ? 5.0 : 10.0, 1e-2);
    }
}

TEST_F(AnimatorTest, IsOpenOpensAndClosesAPopup) {
    ASSERT_NO_FATAL_FAILURE(
        Load(R"([{"name": "Panel", "components": [{"type": "Animator", "entry": "Closed",
        "states": [
          {"name": "Closed", "clip": {"tracks": [{"property": "scale", "keys": [[0, [0, 0]]]}]}},
          {"name": "Open", "clip": {"tracks": [{"property": "scale", "keys": [[0, [0, 0]], [0.5, [1, 1]]]}]}},
          {"name": "Close", "clip": {"tracks": [{"property": "scale", "keys": [[0, [1, 1]], [0.5, [0, 0]]]}]}}],
        "transitions": [{"from": "any", "to": "Open", "parameter": "IsOpen", "value": true},
                        {"from": "Open", "to": "Close", "parameter": "IsOpen", "value": false}]}]}])"));
    Animator* anim = Anim();
    SceneObject* panel = Root("Panel");
    EXPECT_TRUE(anim->IsInState("Closed"));
    EXPECT_EQ(panel->LocalScale().x, 0);
    EXPECT_FALSE(anim->GetBool("IsOpen"));

    anim->SetBool("IsOpen", false);  // Close is only reached from Open
    EXPECT_EQ(anim->CurrentStateName(), "Closed");

    // SetBool takes the transition within the call: the new state is current before the next
    // frame.
    anim->SetBool("IsOpen", true);
    EXPECT_TRUE(anim->IsInState("Open"));
    EXPECT_TRUE(anim->GetBool("IsOpen"));
    Run(0.25);
    EXPECT_NEAR(panel->LocalScale().x, 0.5, 1e-3);
    anim->SetBool("IsOpen", true);  // already open: no restart
    EXPECT_NEAR(anim->NormalizedTime(), 0.5, 1e-3);

    Run(0.5);
    EXPECT_EQ(panel->LocalScale().x, 1);
    anim->SetBool("IsOpen", false);
    EXPECT_TRUE(anim->IsInState("Close"));
    Run(0.5);
    EXPECT_EQ(panel->LocalScale().x, 0);

    // Switched off, the value is kept but nothing plays; switched on, the entry state plays.
    panel->SetActive(false);
    anim->SetBool("IsOpen", true);
    EXPECT_TRUE(anim->IsInState("Close"));
    panel->SetActive(true);
    EXPECT_TRUE(anim->IsInState("Closed"));
    EXPECT_TRUE(anim->GetBool("IsOpen"));
    // The value is already true here, so transitions have to be checked on each SetBool call and
    // not just when the value changes. Until this call the panel stays in Closed although IsOpen
    // is true.
    anim->SetBool("IsOpen", true);
    EXPECT_TRUE(anim->IsInState("Open"));
}

TEST_F(AnimatorTest, AMissingStateOrParameterWarnsOnceAndChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(Load(
        Panel(R"({"tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, [10, 0]]]}]})")));
    Animator* anim = Anim();
    SceneObject* panel = Root("Panel");
    Run(0.25);
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* named;
    };
    const Case cases[] = {
        {"unknown state", [&] { anim->Play("Shwo"); }, "'Shwo'"},
        {"unknown state on a layer", [&] { anim->Play("Shwo", 1, 1); }, "'Shwo'"},
        {"layer out of range", [&] { anim->Play("Show", Animator::kMaxLayers); }, "layer"},
        {"unknown parameter", [&] { anim->SetBool("IsOpn", true); }, "'IsOpn'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are read right before the call and no frame runs until the checks, so they
        // must match exactly.
        float x = panel->LocalPosition().x;
        float t = anim->NormalizedTime();
        LogCapture log;
        c.call();
        ASSERT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
        EXPECT_TRUE(log.Contains("Panel") && log.Contains(c.named)) << log.Dump();
        EXPECT_EQ(anim->CurrentStateName(), "Show");
        EXPECT_EQ(anim->NormalizedTime(), t);
        EXPECT_EQ(panel->LocalPosition().x, x);
        // The failed Play on layer 1 must not start that layer, so it still has no state name.
        EXPECT_EQ(anim->CurrentStateName(1), "");
    }
    Run(0.25);
    EXPECT_NEAR(panel->LocalPosition().x, 5, 1e-3);  // still playing
}

TEST_F(AnimatorTest, EventsFireOnceEachInTimeOrder) {
    auto clip = [](bool loop) {
        auto note = [](const char* at, const char* text) {
            return std::string(R"({"time": )") + at +
                   R"(, "call": {"target": "Log", "component": "Recorder", "operation": "Note", "argument": ")" +
                   text + R"("}})";
        };
        // Written out of order; "a" and "b" share a time and keep their written order.
        return std::string(R"({"duration": 1, "loop": )") + (loop ? "true" : "false") +
               R"(, "events": [)" + note("0", "start") + "," + note("0.7", "c") + "," +
               note("0.3", "a") + "," + note("0.3", "b") + "," + note("1", "end") + "]}";
    };
    using Calls = std::vector<std::string>;
    // The event at 1 sits on the clip's very end and still counts, in a loop as well.
    const Calls once = {"start", "a", "b", "c", "end"};
    Calls twoAndAHalf = once;
    twoAndAHalf.insert(twoAndAHalf.end(), once.begin(), once.end());
    // At 2.5 s the third round stands at 0.5, past the events at 0.3 and short of c at 0.7.
    twoAndAHalf.insert(twoAndAHalf.end(), {"start", "a", "b"});
    struct Case {
        const char* name;
        bool loop;
        float start;
        double frame;
        double seconds;
        Calls expected;
    };
    const Case cases[] = {
        {"small frames", false, 0, 1.0 / 60, 3, once},
        {"frames longer than the gaps", false, 0, 0.45, 3, once},
        {"one frame past everything", false, 0, 10, 10, once},
        {"from the middle", false, 0.5f, 1.0 / 60, 3, {"c", "end"}},
        {"from the end", false, 1, 1.0 / 60, 3, {"end"}},
        {"looping, small frames", true, 0, 1.0 / 60, 2.5, twoAndAHalf},
        {"looping, one long frame", true, 0, 2.5, 2.5, twoAndAHalf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        ASSERT_NO_FATAL_FAILURE(Load(Panel(clip(c.loop))));
        // Load has already entered Show at time 0, but no frame has run. The case from the middle
        // expects no "start", so events fire when the world steps and not on entering a state. An
        // event exactly at the start time still fires, as "from the end" shows.
        if (c.start > 0) Anim()->Play("Show", 0, c.start);
        // With frames of 0.45 s the first covers start, a and b, the second c and the third end;
        // later ones must add nothing.
        Run(c.seconds, c.frame);
        EXPECT_EQ(Root("Log")->GetComponent<Recorder>()->calls, c.expected);
    }
}

// A looping clip far shorter than a frame (made in code, past the file's checks) goes round at
// most a bounded number of times a frame: counted in a double, the rounds past 2^53 never
// advanced and the frame never ended.
TEST_F(AnimatorTest, ALoopFarShorterThanAFrameStillEndsEachFrame) {
    ASSERT_NO_FATAL_FAILURE(Load(Panel(R"({"duration": 1, "loop": true, "events": [{"time": 0,
        "call": {"target": "Log", "component": "Recorder", "operation": "Note", "argument": "x"}}]})")));
    // The clip is held by a shared pointer, so the change goes into a copy. Loading accepts a
    // duration of 1 but refuses one this short.
    auto tiny = std::make_shared<AnimationClip>(*Anim()->states[0].clip);
    // One frame of 1/60 s is about 1.7e18 rounds of this clip, far above 2^53, which is about
    // 9e15.
    tiny->duration = 1e-20f;
    Anim()->states[0].clip = tiny;
    Anim()->Play("Show");
    Run(0.5);
    const size_t calls = Root("Log")->GetComponent<Recorder>()->calls.size();
    EXPECT_GT(calls, 0u);
    // Half a second is 30 frames; 17 * 31 = 527 leaves room for up to 17 calls in each and one
    // frame more.
    EXPECT_LE(calls, 17u * 31u);
}

TEST_F(AnimatorTest, AnEventThatReplaysOrRemovesTheAnimatorEndsTheRestOfTheClip) {
    // Neither call names a target, so it goes to the panel's own object; the Recorder that
    // vanishes is the one passed as an extra component.
    const char* actions[] = {
        R"({"component": "Animator", "operation": "Play", "argument": "Other"})",
        R"({"component": "Recorder", "operation": "Vanish"})",
    };
    for (const char* action : actions) {
        SCOPED_TRACE(action);
        Clear();
        auto note = [](const char* text) {
            return std::string(
                       R"({"target": "Log", "component": "Recorder", "operation": "Note", "argument": ")") +
                   text + "\"}";
        };
        ASSERT_NO_FATAL_FAILURE(
            Load(Panel(R"({"duration": 1, "events": [{"time": 0.1, "call": )" + note("before") +
                           R"(}, {"time": 0.5, "call": )" + action + R"(},
                                                 {"time": 0.5, "call": )" +
                           note("late") + "}]}",
                       R"({"type": "Recorder"},)")));
        Run(0.4);
        Run(1.0, 1.0);  // the action and the late note fall into one frame
        // The late note shares the time 0.5 and is written after the action, so it would be called
        // next if the events went on.
        EXPECT_EQ(Root("Log")->GetComponent<Recorder>()->calls, std::vector<std::string>{"before"});
        if (Animator* anim = Anim()) {
            EXPECT_TRUE(anim->IsInState("Other"));
        }
    }
}

TEST_F(AnimatorTest, ASharedClipFileAnimatesEveryPanelThatNamesIt) {
    auto panel = [](const char* name) {
        return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Recorder"},
            {"type": "Animator", "states": [{"name": "Open", "clip": "PopUpOpen"}]}],
            "children": [{"name": "Window"}]})";
    };
    std::string objects = "[";
    objects.append(panel("A")).append(",").append(panel("B")).append("]");
    ASSERT_NO_FATAL_FAILURE(Load(objects));
    // The copy is made before a frame has run, so all three panels play from time 0. It is kept by
    // pointer and not looked up by name.
    SceneObject* copy = Instantiate(*Root("A"));
    Run(0.6);
    for (SceneObject* p : {Root("A"), Root("B"), copy}) {
        SCOPED_TRACE(p->Path());
        EXPECT_EQ(p->Find("Window")->LocalScale().x, 1);
        // Each panel's event calls its own recorder, the copy's included.
        EXPECT_EQ(p->GetComponent<Recorder>()->calls, std::vector<std::string>{"opened"});
    }
}

TEST_F(AnimatorTest, BadAnimationDataIsASceneProblemNamingFileObjectAndField) {
    // The clip is pasted as JSON, so a case can give an object or a quoted file name. Bare has no
    // components, which lets a track find its object and still fail.
    auto state = [](const std::string& clip) {
        return R"([{"name": "Panel", "components": [{"type": "Recorder"}, {"type": "Animator",
                   "states": [{"name": "Show", "clip": )" +
               clip + R"(}]}],
                   "children": [{"name": "Lid", "components": [{"type": "Image"}]}, {"name": "Bare"}]}])";
    };
    auto track = [&](const std::string& t) { return state(R"({"tracks": [)" + t + "]}"); };
    struct Case {
        std::string objects;
        const char* expected;
    };
    const Case cases[] = {
        {track(R"({"path": "Lid/Knob", "property": "alpha", "keys": [[0, 1]]})"),
         "Test.json: Panel Animator.states[0].clip.tracks[0]: no object 'Lid/Knob'"},
        {track(R"({"path": "Bare", "property": "alpha", "keys": [[0, 1]]})"),
         "Test.json: Panel Animator.states[0].clip.tracks[0]: 'Bare' has no UI group or Image"},
        {track(R"({"property": "colour", "keys": [[0, 1]]})"),
         "Test.json: Panel Animator.states[0].clip.tracks[0].property: unknown property"},
        {track(R"({"property": "position", "keys": [[0, 3]]})"),
         "Test.json: Panel Animator.states[0].clip.tracks[0].keys[0]: expected [x, y] or [x, y, "
         "z], got an integer"},
        {track(R"({"property": "scale", "keys": [[0, [1, 1]], [1, [2, 2, 2]]]})"),
         "Test.json: Panel Animator.states[0].clip.tracks[0].keys[1]: expected [x, y] like the "
         "first key"},
        {track(R"({"path": "Lid", "property": "imageEnabled", "keys": [[0, 1]]})"),
         "Test.json: Panel Animator.states[0].clip.tracks[0].keys[0]: expected true or false"},
        {track(R"({"property": "rotation", "keys": [[1, 0], [0.5, 90]]})"),
         "Test.json: Panel Animator.states[0].clip.tracks[0].keys[1]: keys must be in time order"},
        {state(R"({"duration": 0.5, "tracks": [{"property": "rotation", "keys": [[1, 0]]}]})"),
         "Test.json: Panel Animator.states[0].clip.duration: the clip has keys or events up to 1 "
         "s"},
        {state(
             R"({"events": [{"time": 0, "call": {"component": "Recorder", "operation": "Jump"}}]})"),
         "Test.json: Panel Animator.states[0].clip.events[0].call: no operation 'Jump' on "
         "Recorder"},
        {state(R"({"duration": 1e-20, "loop": true, "events": [{"time": 0, "call":
                   {"component": "Recorder", "operation": "Note", "argument": "x"}}]})"),
         "Test.json: Panel Animator.states[0].clip.duration: the clip lasts 1e-20 s; a clip "
         "lasts 0 s or at least 0.001 s"},
        {state(R"({"loop": true, "tracks": [{"property": "rotation", "keys": [[1e-9, 0]]}]})"),
         "Test.json: Panel Animator.states[0].clip.duration: the clip lasts 1e-09 s"},
        {state(R"("Missing")"),
         "Test.json: Panel Animator.states[0].clip: no animation clip 'Missing'"},
        {state(R"("BadProperty")"),
         "Test.json: Panel Animator.states[0].clip(BadProperty.json).tracks[0].property: unknown "
         "property"},
        {state(R"("Unreadable")"),
         "Test.json: Panel Animator.states[0].clip(Unreadable.json): Unreadable.json:"},
        // A shared clip's targets must exist under each object that plays it.
        {state(R"("PopUpOpen")"),
         "Test.json: Panel Animator.states[0].clip(PopUpOpen.json).tracks[0]: no object 'Window'"},
        {R"([{"name": "Panel", "components": [{"type": "Animator", "states": [{"name": "A"}],
             "transitions": [{"to": "B", "parameter": "IsOpen"}]}]}])",
         "Test.json: Panel Animator.transitions[0]: no state 'B' to enter"},
        {R"([{"name": "Panel", "components": [{"type": "Animator", "states": [{"name": "A"}], "entry": "Idle"}]}])",
         "Test.json: Panel Animator.entry: no state 'Idle' to start in"},
    };
    for (const auto& c : cases) {
        auto problems = Problems(c.objects);
        // One fault has to give exactly one message. Asserting it also keeps problems[0] from
        // being read in an empty list.
        ASSERT_EQ(problems.size(), 1u) << c.expected << "\n" << ::testing::PrintToString(problems);
        // With position 0, rfind matches at the very start or not at all, so this tests for a
        // prefix and a case may leave out the end of a message.
        EXPECT_EQ(problems[0].rfind(c.expected, 0), 0u) << problems[0];
        EXPECT_TRUE(world.Roots().empty());  // a scene with problems leaves nothing behind
    }
}

}  // namespace
}  // namespace owie::test
