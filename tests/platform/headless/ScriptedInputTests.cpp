#include <gtest/gtest.h>

#include <string>

#include "platform/backend/headless/ScriptedInput.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"

namespace owie {
namespace {

// One file, written in the 720 x 1280 layout space, must touch the same spot of the game on
// every screen: headless, and any window. Every screen shows that area whole and centred, so on
// a wider or taller screen the file's right edge is where the area's is, not the screen's.
TEST(ScriptedInputTest, EventsLandOnTheSameSpotOfTheGameWhateverTheScreensSize) {
    struct Size {
        int width, height;
        Vec2 middle, right, bottomRight;  // where (360, 640), (720, 640) and (720, 0) land
    };
    for (Size size : {Size{720, 1280, {360, 640}, {720, 640}, {720, 0}},
                      Size{450, 800, {225, 400}, {450, 400}, {450, 0}},
                      Size{1080, 1920, {540, 960}, {1080, 960}, {1080, 0}},
                      Size{1280, 720, {640, 360}, {842.5f, 360}, {842.5f, 0}},
                      Size{390, 844, {195, 422}, {390, 422}, {390, 75.333f}}}) {
        Screen::SetSize(size.width, size.height, 160);
        Input::Reset();
        World world;
        ScriptedInput script;
        std::string error;
        ASSERT_TRUE(script.LoadText(R"([{"t": 1, "type": "press", "x": 360, "y": 640},
                                        {"t": 2, "type": "move", "x": 720},
                                        {"t": 3, "type": "release", "y": 0}])",
                                    "test", &error))
            << error;
        struct Step {
            double time;
            Vec2 expected;
            bool held;
        };
        // A missing coordinate keeps the last one given, in the file's own space.
        for (Step step : {Step{1, size.middle, true}, Step{2, size.right, true},
                          Step{3, size.bottomRight, false}}) {
            Input::BeginFrame();
            script.Apply(step.time, world);
            Vec2 at = Input::PointerPosition();
            EXPECT_NEAR(at.x, step.expected.x, 1e-3) << size.width << "x" << size.height;
            EXPECT_NEAR(at.y, step.expected.y, 1e-3) << size.width << "x" << size.height;
            EXPECT_EQ(Input::PointerHeld(), step.held) << size.width << " at " << step.time;
        }
    }
    Screen::SetSize(720, 1280, 320);
}

// Builds a JSON list of move events where n is both the time and the x, so the pointer's x tells
// which event played last. Reversed, the list runs from count - 1 down to 0.
std::string Moves(int count, bool reversed) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        int n = reversed ? count - 1 - i : i;
        // The comma goes in front of every event but the first, which keeps the JSON valid.
        text += (i ? ", " : "") + std::string(R"({"t": )") + std::to_string(n) +
                R"(, "type": "move", "x": )" + std::to_string(n) + "}";
    }
    return text + "]";
}

// Events play in time order whatever order the file lists them in; events of one time keep
// the file's order.
TEST(ScriptedInputTest, EventsPlayInTimeOrderAndTiesKeepTheFileOrder) {
    Screen::SetSize(720, 1280, 320);
    World world;
    Input::Reset();
    ScriptedInput input;
    std::string error;
    ASSERT_TRUE(input.LoadText(Moves(2000, true), "reversed", &error)) << error;
    // A second load adds to the events already there: the checks below still find those of the
    // first one.
    ASSERT_TRUE(input.LoadText(R"([{"t": 5, "type": "move", "x": 7, "y": 1},
                                   {"t": 5, "type": "move", "x": -7}])",
                               "ties", &error))
        << error;
    // Time 5 is left out because the added events share it and leave x at -7. The jump from 4 to
    // 999 plays everything between, and the last one sets x to 999.
    for (int t : {0, 1, 4, 999, 1999}) {
        input.Apply(t, world);
        EXPECT_EQ(Input::PointerPosition().x, static_cast<float>(t)) << t;
    }
    Input::Reset();
    ScriptedInput ties;
    ASSERT_TRUE(ties.LoadText(R"([{"t": 5, "type": "move", "x": 7, "y": 1},
                                  {"t": 1, "type": "move", "x": 1},
                                  {"t": 5, "type": "move", "x": -7}])",
                              "ties", &error))
        << error;
    // One call plays all three: x goes to 1, 7 and then -7. The last event has no y, so the 1 from
    // the event before it stays.
    ties.Apply(5, world);
    EXPECT_EQ(Input::PointerPosition().x, -7.0f);
    EXPECT_EQ(Input::PointerPosition().y, 1.0f);
    EXPECT_TRUE(ties.Finished());
}

// A file that cannot be played says where and why, not only that it is not a list of events.
TEST(ScriptedInputTest, AFileThatCannotBePlayedSaysWhereAndWhy) {
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {R"([{"t": 1, "type": "press", "x": 1e39}])",
         "in.json: event 0: \"x\" must be a number within the range of a float, got 1e+39"},
        {"[{\"t\": 1,\n  \"type\": \"press\", \"x\": 1e400}]",
         "in.json:2:25: number overflow parsing '1e400'"},
        {"[{\"t\": 1, \"type\": \"pr\xff" "ess\"}]", "in.json:1:22: syntax error"},
        {"// \r" + std::string(300000, '['), "in.json: nested deeper than 512 levels"},
        {R"({"t": 1, "type": "press"})", "in.json: expected a JSON list of input events"},
    };
    for (const auto& c : cases) {
        ScriptedInput input;
        std::string error;
        EXPECT_FALSE(input.LoadText(c.text, "in.json", &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace owie
