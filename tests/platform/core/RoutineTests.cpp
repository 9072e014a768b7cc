/*
 * Checks when coroutine routines run, resume and end, using a world stepped in frames of 1/60 s. A
 * component starts a routine, which runs at once up to its first co_await; later steps of the
 * world resume it when its wait is over. Routines belong to the component that started them, so
 * deactivating or destroying its object ends them, and LiveCount shows whether any are left.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace owie {
namespace {

constexpr double kFrame = 1.0 / 60;

class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    World world;
    // Built from the member above it, so world has to stay declared first.
    Host* host = world.CreateObject("Host")->AddComponent<Host>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
};

// Counts once before each wait and once after the last, so a full run adds repeats + 1.
Routine CountSteps(int* counter, double wait, int repeats) {
    for (int i = 0; i < repeats; ++i) {
        ++*counter;
        co_await Wait(wait);
    }
    ++*counter;
}

TEST_F(RoutineTest, FirstStepRunsAtOnceAndWaitsUseGameTime) {
    int counter = 0;
    Frames(1);
    host->StartRoutine(CountSteps(&counter, 0.05, 61));
    EXPECT_EQ(counter, 1);
    // 0.05 s at 60 frames a second is exactly 3 frames, so 61 waits take 183 frames.
    Frames(182);
    // The first count came at the start and 180 frames finish 60 waits, which makes 61. Frame 183
    // ends the last wait and brings the closing count, 62.
    EXPECT_EQ(counter, 61);
    Frames(1);
    EXPECT_EQ(counter, 62);
    EXPECT_EQ(world.Routines().LiveCount(), 0u);
}

// Notes the frame number at the start and after each kind of wait.
Routine Frames3(std::vector<uint64_t>* seen) {
    seen->push_back(Time::FrameCount());
    co_await NextFrame();
    seen->push_back(Time::FrameCount());
    co_await Wait(0);
    seen->push_back(Time::FrameCount());
    co_await EndOfFrame();
    seen->push_back(Time::FrameCount());
}

TEST_F(RoutineTest, NextFrameZeroWaitAndEndOfFrame) {
    std::vector<uint64_t> seen;
    Frames(1);
    host->StartRoutine(Frames3(&seen));
    Frames(3);
    // Started after frame 1, it resumes in frame 2. Wait(0) still costs a whole frame, giving 3,
    // while EndOfFrame resumes within that same frame, giving 3 again.
    EXPECT_EQ(seen, (std::vector<uint64_t>{1, 2, 3, 3}));
}

// Starts its routine from its every-frame call, which runs before the frame's routines resume.
class StartsInFrame : public Component {
public:
    std::vector<uint64_t>* seen = nullptr;
    void OnFrame() override {
        if (!started) StartRoutine(Frames3(seen));
        started = true;
    }
    bool started = false;
};

TEST_F(RoutineTest, OneFrameWaitStartedInsideAFrameResumesInTheNextFrame) {
    std::vector<uint64_t> seen;
    auto* starter = world.CreateObject("Starter")->AddComponent<StartsInFrame>();
    starter->seen = &seen;
    Frames(4);
    // The start falls inside frame 1, ahead of that frame's resume pass. If that pass picked the
    // routine up straight away, the second entry would be 1 instead of 2.
    EXPECT_EQ(seen, (std::vector<uint64_t>{1, 2, 3, 3}));
}

TEST_F(RoutineTest, NotStartedRoutineDoesNothing) {
    int counter = 0;
    {
        // Calling the coroutine only creates it; even the first count waits for StartRoutine.
        // Leaving the scope drops it without running the body.
        Routine factoryMade = CountSteps(&counter, 0.1, 3);
        Frames(10);
        EXPECT_EQ(counter, 0);
    }
    EXPECT_EQ(counter, 0);
}

TEST_F(RoutineTest, RoutinesEndWithDeactivationAndDestruction) {
    int a = 0, b = 0;
    host->StartRoutine(CountSteps(&a, 0.1, 100));
    SceneObject* other = world.CreateObject("Other");
    other->AddComponent<Host>()->StartRoutine(CountSteps(&b, 0.1, 100));
    EXPECT_EQ(world.Routines().LiveCount(), 2u);
    host->Object().SetActive(false);
    world.Destroy(other);
    Frames(60);
    // Only the immediate first step counted. Sixty frames would otherwise have allowed about ten
    // more.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(world.Routines().LiveCount(), 0u);
    host->Object().SetActive(true);
    Frames(60);
    EXPECT_EQ(a, 1);  // a stopped routine does not come back
}

// Switches off its own host in mid-step, so the routine is stopped while its code is still
// running.
Routine DeactivateSelf(Component* self, int* after) {
    co_await NextFrame();
    self->Object().SetActive(false);
    ++*after;  // the routine finishes the step it is in
    co_await NextFrame();
    ++*after;
}

TEST_F(RoutineTest, StoppingFromInsideTheRoutineIsSafe) {
    int after = 0;
    host->StartRoutine(DeactivateSelf(host, &after));
    Frames(5);
    // The step in progress finishes and counts once; the wait after it is never resumed.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(world.Routines().LiveCount(), 0u);
}

Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, ExceptionEndsRoutineWithErrorLine) {
    LogCapture log;
    host->StartRoutine(Throws());
    Frames(2);
    EXPECT_TRUE(log.Contains("boom"));
    // The exception stays inside the routine: Step returns normally and exactly one error line is
    // logged.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(world.Routines().LiveCount(), 0u);
}

TEST_F(RoutineTest, StopRoutineByIdLeavesOthers) {
    int a = 0, b = 0;
    RoutineId ida = host->StartRoutine(CountSteps(&a, 0.1, 10));
    host->StartRoutine(CountSteps(&b, 0.1, 10));
    host->StopRoutine(ida);
    Frames(7);
    EXPECT_EQ(a, 1);
    // The wait of 0.1 s is six frames, so seven frames allow one more count but not a third, which
    // would need twelve.
    EXPECT_EQ(b, 2);
}

}  // namespace
}  // namespace owie
