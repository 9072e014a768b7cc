#include "platform/backend/headless/ScriptedInput.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Input.h"
#include "platform/core/World.h"

namespace owie {
namespace {

std::string Moves(int count, bool reversed) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        int n = reversed ? count - 1 - i : i;
        text += (i ? ", " : "") + std::string(R"({"t": )") + std::to_string(n) +
                R"(, "type": "move", "x": )" + std::to_string(n) + "}";
    }
    return text + "]";
}

// Events play in time order whatever order the file lists them in; events of one time keep
// the file's order.
TEST(ScriptedInputTest, EventsPlayInTimeOrderAndTiesKeepTheFileOrder) {
    World world;
    Input::Reset();
    ScriptedInput input;
    std::string error;
    ASSERT_TRUE(input.LoadText(Moves(2000, true), "reversed", &error)) << error;
    ASSERT_TRUE(input.LoadText(R"([{"t": 5, "type": "move", "x": 7, "y": 1},
                                   {"t": 5, "type": "move", "x": -7}])",
                               "ties", &error))
        << error;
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
    ties.Apply(5, world);
    EXPECT_EQ(Input::PointerPosition().x, -7.0f);
    EXPECT_EQ(Input::PointerPosition().y, 1.0f);
    EXPECT_TRUE(ties.Finished());
}

TEST(ScriptedInputTest, CoordinatesAFloatCannotHoldAreRefused) {
    ScriptedInput input;
    std::string error;
    EXPECT_FALSE(input.LoadText(R"([{"t": 1, "type": "press", "x": 1e39}])", "big", &error));
    EXPECT_NE(error.find("big: event 0: \"x\" must be a number"), std::string::npos) << error;
}

}  // namespace
}  // namespace owie
