#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/clock/DateFormat.h"
#include "platform/clock/LocalClock.h"
#include "platform/core/Application.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParentalGate.h"
#include "platform/ui/Text.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace game {
namespace {

using owie::ParentalGate;

class GateTest : public test::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        Scenes(
            {{"Menu", R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]},
                                         {"name": "Canvas", "components": [{"type": "Canvas"}]}]})"}});
        owie::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        owie::Application::SetUrlOpener(nullptr);
        owie::LocalClock::UseSystemClock();
        GameSceneTest::TearDown();
    }
    // What a new run does on the same preferences, `away` seconds later by the local clock
    // (the real player's restart is in the end-to-end tests).
    void Restart(double away) {
        owie::LocalClock::Advance(owie::TimeSpan::FromSeconds(away));
        ParentalGate::Resume();
    }
    // Asks for a link and records the outcome in `outcomes`.
    bool Open(const std::string& url = "https://example.org/page") {
        bool shown = owie::Application::OpenURL(url, [this](bool ok) { outcomes.push_back(ok); });
        Frames(1);
        return shown;
    }
    ParentalGate* Gate() {
        owie::SceneObject* o = world.Find("ParentalGate");
        return o ? o->GetComponent<ParentalGate>() : nullptr;
    }
    void TapObject(const std::string& path) {
        owie::SceneObject* o = world.Find(path);
        ASSERT_TRUE(o) << path;
        owie::Vec3 s = owie::Camera::Main()->WorldToScreenPoint(o->Position());
        Press({s.x, s.y});
        Release({s.x, s.y});
    }
    void Answer(bool rightly) {
        std::array<int, 3> answer = Gate()->Answer();
        for (int d : answer)
            TapObject("ParentalGate/Card/Keys/Key" + std::to_string(rightly ? d : (d + 3) % 10));
        Frames(1);
    }

    std::vector<std::string> opened;
    std::vector<bool> outcomes;
};

TEST_F(GateTest, TheRightDigitsOpenTheLinkOnce) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Gate());
    std::string words;
    for (int d : Gate()->Answer())
        words += (words.empty() ? "" : "  ") + std::string(ParentalGate::DigitWord(d));
    EXPECT_EQ(world.Find("ParentalGate/Card/Question")->GetComponent<owie::Text>()->text, words);
    EXPECT_TRUE(opened.empty());
    Answer(true);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/page"});
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_FALSE(Gate());
    EXPECT_FALSE(ParentalGate::IsOpen());
}

// Every way of leaving without the answer: nothing opens. Only a wrong answer makes the gate
// rest; closing it does not.
TEST_F(GateTest, WrongAnswerCloseButtonAndShadeOpenNothing) {
    struct Case {
        const char* how;
        bool rests;
    };
    for (Case c : {Case{"wrong", true}, Case{"ParentalGate/Card/CloseButton", false},
                   Case{"beside", false}}) {
        SCOPED_TRACE(c.how);
        // A gate left up by the case before goes away as declined.
        ParentalGate::Reset();
        Frames(1);
        outcomes.clear();
        ASSERT_TRUE(Open());
        std::string how = c.how;
        if (how == "wrong") {
            Answer(false);
        } else if (how == "beside") {
            // The shade beside the card, at the bottom corner of the screen.
            Press({30, 30});
            Release({30, 30});
        } else {
            TapObject(how);
        }
        Frames(1);
        EXPECT_FALSE(ParentalGate::IsOpen());
        EXPECT_EQ(outcomes, std::vector<bool>{false});
        // A wrong answer's card shakes its head a moment before it goes.
        Seconds(ParentalGate::kShakeSeconds + 0.05);
        EXPECT_FALSE(Gate());
        EXPECT_EQ(Open(), !c.rests);
    }
    EXPECT_TRUE(opened.empty());
}

// The grown-up sees a wrong answer: the card shakes from side to side, then goes (the game's
// journey hears its sound).
TEST_F(GateTest, AWrongAnswerShakesTheCardBeforeItCloses) {
    ASSERT_TRUE(Open());
    owie::SceneObject* card = world.Find("ParentalGate/Card");
    const float home = card->LocalPosition().x;
    int framesUp = 0;
    owie::LogCapture log;
    Answer(false);
    EXPECT_TRUE(log.Contains("Wrong answer at the parents' gate"));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    float widest = 0;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        if (!Gate()) break;
        widest = std::max(widest, std::abs(card->LocalPosition().x - home));
        ++framesUp;
    }
    EXPECT_GT(widest, 10.0f) << "a shake that can be seen";
    EXPECT_GE(framesUp, 10) << "lasting a moment";
    Seconds(ParentalGate::kShakeSeconds);
    EXPECT_FALSE(Gate());
}

// Asked again while it rests, the gate shows why nothing can be typed: a clock that empties
// as the rest runs out, with no pad; it goes when the rest is over, and the next ask is the
// question again.
TEST_F(GateTest, WhileItRestsTheGateShowsAClockThatEmpties) {
    ASSERT_TRUE(Open());
    Answer(false);
    Seconds(1);
    outcomes.clear();
    EXPECT_FALSE(Open());
    EXPECT_EQ(outcomes, std::vector<bool>{false}) << "nothing opens while it rests";
    ASSERT_TRUE(Gate());
    EXPECT_TRUE(Gate()->Resting());
    EXPECT_TRUE(world.Find("ParentalGate/Card/Rest"));
    EXPECT_FALSE(world.Find("ParentalGate/Card/Keys"));
    auto fill = [this] {
        return world.Find("ParentalGate/Card/Rest/Clock/Fill")
            ->GetComponent<owie::Image>()
            ->FillAmount();
    };
    EXPECT_NEAR(fill(), 29.0f / 30, 0.02);
    Seconds(14);
    EXPECT_NEAR(fill(), 15.0f / 30, 0.02);
    Seconds(15.2);
    EXPECT_FALSE(Gate()) << "the rest is over";
    EXPECT_TRUE(Open());
    EXPECT_FALSE(Gate()->Resting());
    EXPECT_TRUE(world.Find("ParentalGate/Card/Keys"));
}

// A random answer passes one time in a thousand only if every digit counts: wrong in just one
// place, whichever, the answer is wrong.
TEST_F(GateTest, AnAnswerWrongInOneDigitOnlyOpensNothing) {
    for (size_t place = 0; place < 3; ++place) {
        SCOPED_TRACE(place);
        ParentalGate::Reset();
        Frames(1);
        outcomes.clear();
        ASSERT_TRUE(Open());
        std::array<int, 3> answer = Gate()->Answer();
        answer[place] = (answer[place] + 1) % 10;
        for (int d : answer) TapObject("ParentalGate/Card/Keys/Key" + std::to_string(d));
        Frames(1);
        EXPECT_FALSE(ParentalGate::IsOpen());
        EXPECT_EQ(outcomes, std::vector<bool>{false});
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(GateTest, RestsLongerAfterEachWrongAnswerInARow) {
    ASSERT_TRUE(Open());
    Answer(false);
    // The first rest is 30 s: refused after 29, granted after 30.1. The second is 60 s: refused
    // after 31, granted after 61.
    Seconds(29);
    EXPECT_FALSE(Open());
    Seconds(1.1);
    ASSERT_TRUE(Open());
    Answer(false);
    Seconds(31);
    EXPECT_FALSE(Open()) << "the second rest is a minute";
    Seconds(30);
    ASSERT_TRUE(Open());
    Answer(true);
    EXPECT_EQ(opened.size(), 1u);
    ASSERT_TRUE(Open());
    Answer(false);
    // Without the right answer in between, this would be the third wrong one in a row, and 30.1 s
    // would not be enough.
    Seconds(30.1);
    EXPECT_TRUE(Open()) << "a right answer starts the rests again from the shortest";
    // The rest doubles from 30 s: the fourth wrong answer gives 30 * 8 = 240. The sixth would give
    // 960 but is held at 900, as are later ones.
    for (auto [wrong, seconds] :
         {std::pair{1, 30.0}, {2, 60.0}, {4, 240.0}, {6, 900.0}, {20, 900.0}})
        EXPECT_EQ(ParentalGate::RestAfterWrongAnswers(wrong), seconds) << wrong;
}

// Closing the game does not end a rest: the next run rests for what is left of it by the local
// clock, a clock set back rests no longer than the rest itself, and the doubling goes on.
TEST_F(GateTest, ARestGoesOnAfterTheGameIsClosedAndOpenedAgain) {
    const owie::DateTime start = *owie::LocalClock::ParseCommandLine("2026-03-01T10:00:00");
    owie::LocalClock::SetStart(start, [] { return owie::Time::RealTime(); });
    ASSERT_TRUE(Open());
    Answer(false);
    // In UTC: a trip to another zone neither ends the rest nor makes it longer.
    EXPECT_EQ(owie::Prefs().GetString(ParentalGate::kRestFromKey),
              owie::Format(owie::LocalClock::ToUtc(start), "yyyy-MM-dd'T'HH:mm:ss'Z'",
                           owie::Culture::Invariant()));
    Restart(20);
    EXPECT_FALSE(Open()) << "10 s of the rest are left";
    EXPECT_NEAR(ParentalGate::RestLeft(), 10, 0.25);
    Seconds(10.1);
    ASSERT_TRUE(Open());
    Answer(false);
    Restart(-3600);
    EXPECT_NEAR(ParentalGate::RestLeft(), 60, 0.1) << "clock set back: the second rest, no more";
    Seconds(60.1);
    ASSERT_TRUE(Open());
    Answer(true);
    EXPECT_FALSE(owie::Prefs().HasKey(ParentalGate::kRestFromKey));
    EXPECT_FALSE(owie::Prefs().HasKey(ParentalGate::kWrongInARowKey));
    Restart(0);
    EXPECT_TRUE(Open()) << "a right answer leaves nothing to rest for";
}

TEST_F(GateTest, OneGateAtATimeAndANewQuestionEachTime) {
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Open("https://example.org/other"));
    // Only the second request has its answer; the first gate is still up and undecided.
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    std::set<std::array<int, 3>> questions;
    for (int i = 0; i < 8; ++i) {
        questions.insert(Gate()->Answer());
        TapObject("ParentalGate/Card/CloseButton");
        Frames(1);
        // Closing brings no rest, so the next gate can come up at once.
        ASSERT_TRUE(Open());
    }
    // Questions may repeat by chance, so eight draws need only give five different ones.
    EXPECT_GT(questions.size(), 4u);
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace game
