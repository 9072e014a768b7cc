/*
 * Feeds scene text through Parse, ExpandTemplates and Build, then checks either the objects that
 * come out or the message that refuses the text. The fixture's Load runs the three stages in order
 * and stops at the first that fails, starting each time with an empty problem list. Accepted
 * scenes are usually activated before their components are examined. Refused ones must leave the
 * world without objects, which lets the table tests reuse a single world. The later tests cover
 * the loader's size limits, template merging, copying with Instantiate and writing a world back
 * out with DumpWorld.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/SceneLoader.h"
#include "tests/platform/scene/TestTypes.h"

namespace owie::test {
namespace {

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }

    // Returns nothing if any stage fails and leaves the reasons in `problems`. Activation is left
    // to the caller, so a test can also look at objects that have been built but not activated.
    std::optional<SceneLoader::Built> Load(const std::string& text) {
        problems.clear();
        auto doc = SceneLoader::Parse(text, "Test.json", problems);
        // The order matters: an empty doc is never dereferenced, and Build receives the document
        // after its templates have been expanded in place.
        if (!doc || !SceneLoader::ExpandTemplates(*doc, "Test.json", problems)) return std::nullopt;
        return SceneLoader::Build(*doc, "Test.json", world, problems);
    }

    World world;
    std::vector<std::string> problems;
};

// The scene uses several ways to name a target: a root by name, a path such as Hand/Cut1, and
// \".\" for the object that holds the component.
TEST_F(SceneLoaderTest, EveryFieldKindReadsAndReferencesResolveBeforeCreation) {
    auto built = Load(R"({
      // comments are allowed
      "objects": [
        {"name": "Hand", "children": [{"name": "Cut1"}, {"name": "Cut2", "active": false}]},
        {"name": "Tool", "position": [1, 2], "rotation": 30, "components": [
          {"type": "Probe", "count": 3, "speed": 0.5, "flag": true, "label": "cream",
           "offset": [1, 2, 3], "tint": "#ff8000", "other": "Hand",
           "targets": ["Hand/Cut1", "Hand/Cut2"],
           "onPress": {"target": ".", "component": "Probe", "operation": "Say", "argument": "hi"}},
          {"type": "Linker", "probe": "."}]}
      ]})");
    ASSERT_TRUE(built) << ::testing::PrintToString(problems);
    SceneLoader::Activate(*built);
    SceneObject* tool = world.Find("Tool");
    ASSERT_NE(tool, nullptr);
    auto* p = tool->GetComponent<Probe>();
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 0.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "cream");
    EXPECT_EQ(p->offset, (Vec3{1, 2, 3}));
    // The green byte of #ff8000 is hex 80, which is 128 out of 255.
    EXPECT_FLOAT_EQ(p->tint.g, 128.0f / 255);
    EXPECT_EQ(p->otherNameAtCreate, "Hand");
    ASSERT_EQ(p->targets.size(), 2u);
    EXPECT_EQ(p->targets[1]->Name(), "Cut2");  // inactive objects are found by path
    // The scene names only an object, and the loader picks the component on it that fits the
    // field's type, here the Probe on Tool itself.
    EXPECT_EQ(tool->GetComponent<Linker>()->probe.Get(), p);
    EXPECT_FLOAT_EQ(tool->LocalRotation(), 30);
    // Shows that the link is bound to a real call: Say runs on Tool's Probe with the argument from
    // the scene.
    p->onPress.Invoke();
    EXPECT_EQ(p->calls, std::vector<std::string>{"hi"});
}

TEST_F(SceneLoaderTest, BadDataGivesOneLinePerProblemAndLeavesNothing) {
    struct Case {
        const char* scene;
        // Looked for anywhere in the message, so a case may leave out the file name, the path or
        // the tail.
        const char* expected;
    };
    // The number cases fail at different stages. 1e400 is too big even for a double, so parsing
    // stops with a line and column. 1e39 parses but does not fit a float, so the field refuses it
    // and the message names the component and field. 2147483648 is one past the largest 32-bit
    // integer, and 18446744073709551615 does not fit even a signed 64-bit one.
    const Case cases[] = {
        {R"({"objects": [{"name": "A",)", "Test.json:1:"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "Test.json: A: unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "sped": 1}]}]})",
         "Test.json: A Probe.sped: no such field on Probe"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": "fast"}]}]})",
         "Test.json: A Probe.speed: expected a number, got a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 1.5}]}]})",
         "Test.json: A Probe.count: expected a 32-bit integer"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
              {"type": "Probe", "targets": ["A/B", "Hand/Cut9"]}]}]}]})",
         "Test.json: A/B Probe.targets[1]: no object 'Hand/Cut9'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "probe": "A"}]}]})",
         "Test.json: A Linker.probe: object 'A' has no component of the field's type"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe",
              "onPress": {"component": "Probe", "operation": "Jump"}}]}]})",
         "Test.json: A Probe.onPress: no operation 'Jump' on Probe"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe",
              "onPress": {"component": "Probe", "operation": "Count", "argument": "two"}}]}]})",
         "Probe.Count takes an integer, got a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe",
              "onPress": {"target": "Z", "component": "Probe", "operation": "Hello"}}]}]})",
         "Test.json: A Probe.onPress: no object 'Z'"},
        {R"({"objects": [{"name": "A", "template": "Missing"}]})",
         "Test.json: A template: no template 'Missing'"},
        {R"({"templates": {"L": {"name": "L", "template": "L"}}, "objects": [{"name": "A", "template": "L"}]})",
         "template 'L' uses itself"},
        // Found by the template fuzzer: the merge threw on a template that is a list.
        {R"({"templates": {"L": [1]}, "objects": [{"name": "A", "template": "L"}]})",
         "Test.json: A template: template 'L' is not an object"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "B"}]}]})",
         "Test.json: A/B name: two children of one object share this name"},
        {R"({"objects": [{"name": "A", "colour": 1}]})",
         "Test.json: A colour: unknown key on an object"},
        {R"({"objects": [{"name": "A", "position": [1]}]})",
         "Test.json: A position: expected [x, y]"},
        {R"({"objects": [{"name": ""}]})", "every object needs a non-empty \"name\""},
        {R"({"objects": {}})", "a scene needs an \"objects\" list"},
        // Numbers the field cannot hold are refused, not narrowed to inf or wrapped.
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 1e400}]}]})",
         "Test.json:1:70: number overflow parsing '1e400'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 1e39}]}]})",
         "Test.json: A Probe.speed: expected a number, got a number (1e+39)"},
        {R"({"objects": [{"name": "A", "rotation": -3.5e38}]})",
         "Test.json: A rotation: expected a number"},
        {R"({"objects": [{"name": "A", "position": [0, 1e39]}]})",
         "Test.json: A position: expected [x, y] or [x, y, z] with numbers"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe",
              "count": 18446744073709551615}]}]})",
         "Test.json: A Probe.count: expected a 32-bit integer, got an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 2147483648}]}]})",
         "Test.json: A Probe.count: expected a 32-bit integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe",
              "onPress": {"component": "Probe", "operation": "Count",
                          "argument": 18446744073709551615}}]}]})",
         "Probe.Count takes an integer"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Load(c.scene)) << c.scene;
        // Exactly one line per fault: a bad value must not set off follow-on messages. Being
        // fatal, this check also guards the use of problems[0] below.
        ASSERT_EQ(problems.size(), 1u) << c.scene << "\n" << ::testing::PrintToString(problems);
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
        // The world is shared by all the cases, so an object left behind here would spoil the ones
        // that follow.
        EXPECT_EQ(world.ObjectCount(), 0u) << c.scene;
    }
}

TEST_F(SceneLoaderTest, NumbersAtTheEdgeOfTheirTypeStillRead) {
    auto built = Load(R"({"objects": [{"name": "A", "components": [{"type": "Probe",
        "count": -2147483648, "speed": 3.4028235e38}]}]})");
    ASSERT_TRUE(built) << ::testing::PrintToString(problems);
    // Read without Activate, so the plain field values are already in place once Build returns.
    auto* p = built->roots[0]->GetComponent<Probe>();
    EXPECT_EQ(p->count, INT32_MIN);
    // The decimal text is a hair above the largest float, so the range check has to allow for
    // rounding to that value. A plain comparison of the parsed double with the limit would refuse
    // it.
    EXPECT_EQ(p->speed, std::numeric_limits<float>::max());
}

// Files no real scene resembles: each must give a message, not a crash, a hang or all memory.
TEST_F(SceneLoaderTest, HostileStructureIsRefusedWithAMessage) {
    std::string deep = R"({"objects": [)";
    // Each round opens an object and a list, so the text goes about 40000 levels deep, far beyond
    // the 512 allowed.
    for (int i = 0; i < 20000; ++i) deep += R"({"name": "N", "children": [)";
    for (int i = 0; i < 20000; ++i) deep += "]}";
    deep += "]}";

    // Nesting that passes the file's depth guard and is built up by templates instead.
    auto name = [](char prefix, int i) {
        std::string n(1, prefix);
        n += std::to_string(i);
        return n;
    };
    Json chain = {{"objects", {{{"name", "R"}, {"template", "T0"}}}},
                  {"templates", Json::object()}};
    for (int i = 0; i < 300; ++i) {
        // Each template holds one child that uses the next template. The document itself stays
        // shallow and passes the JSON guard, but expanding T0 gives about 300 nested objects
        // against a limit of 200.
        chain["templates"][name('T', i)] = {
            {"name", "N"}, {"children", {{{"name", "C"}, {"template", name('T', i + 1)}}}}};
    }
    // Ends the chain with a real template, so the scene is at fault for its depth and not for a
    // missing name.
    chain["templates"]["T300"] = {{"name", "L"}};

    // Every level uses the next one twice: 2^40 objects if nothing stops it.
    Json doubling = {{"objects", {{{"name", "R"}, {"template", "L0"}}}},
                     {"templates", Json::object()}};
    for (int i = 0; i < 40; ++i) {
        // The two children have different names, so the rule against siblings sharing a name does
        // not step in first. Forty levels is also well under the depth limit, which leaves the
        // object count as the limit being tested.
        doubling["templates"][name('L', i)] = {{"name", "N"},
                                               {"children",
                                                {{{"name", "A"}, {"template", name('L', i + 1)}},
                                                 {{"name", "B"}, {"template", name('L', i + 1)}}}}};
    }
    doubling["templates"]["L40"] = {{"name", "Leaf"}};

    // A // comment ends at a bare carriage return too: the brackets after it are the file's.
    const std::string afterComment =
        "// a note\r{\"objects\": [], \"x\": " + std::string(300000, '[') + "}";

    // The third case gives the length 4 because its literal contains a zero byte, where a
    // std::string built from the bare literal would stop. It expects the depth guard to count the
    // brackets after that byte, although no newline has ended the comment.
    const std::pair<std::string, const char*> cases[] = {
        {deep, "Test.json: nested deeper than 512 levels"},
        {afterComment, "Test.json: nested deeper than 512 levels"},
        {std::string("// \0", 4) + std::string(300000, '['),
         "Test.json: nested deeper than 512 levels"},
        {R"({"objects": [{"name": "Wide", "components": [)" + [] {
             std::string list;
             // 65 components is one more than an object may have. The comma goes before each entry
             // but the first.
             for (int i = 0; i < 65; ++i) list += std::string(i ? "," : "") + R"({"type": "Probe"})";
             return list;
         }() + "]}]}",
         "components: more than 64 components on one object"},
        {chain.dump(), "children: objects nested deeper than 200 levels"},
        {doubling.dump(), "template: template 'L0' expands to more than 100000 objects"},
    };
    // The structures made as Json are dumped to text first, so every case goes through the same
    // Load as a file's text would.
    for (const auto& [scene, expected] : cases) {
        EXPECT_FALSE(Load(scene));
        ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
        EXPECT_NE(problems[0].find(expected), std::string::npos) << problems[0];
        EXPECT_EQ(world.ObjectCount(), 0u);
    }
}

// Each limit lets a scene exactly at it through and stops one just past it.
TEST_F(SceneLoaderTest, EachLimitIsExactlyWhereItSays) {
    // JSON nesting: the top object is level 1, so "x" holds depth - 1 more.
    auto nestedJson = [](int depth) {
        // For a depth of 512, the outer brace is one level and 511 square brackets make up the
        // rest.
        return R"({"objects": [], "x": )" + std::string(static_cast<size_t>(depth - 1), '[') +
               std::string(static_cast<size_t>(depth - 1), ']') + "}";
    };
    // Objects: a root with `levels` of children below it.
    auto nestedObjects = [](int levels) {
        // With one level this gives a root R holding a single child C; the root itself is not
        // counted. Each level costs two JSON levels, so even 201 of them stay near 405, below the
        // 512 limit, and the object limit is the one that answers.
        std::string text = R"({"objects": [{"name": "R")";
        for (int i = 0; i < levels; ++i) text += R"(, "children": [{"name": "C")";
        for (int i = 0; i < levels; ++i) text += "}]";
        return text + "}]}";
    };
    // Side by side: objects, and objects with components, `count` in all.
    auto wide = [](size_t count, bool withComponents) {
        // `count` covers objects and components together. With components, a count of 3 gives O0
        // with a Probe and then O1 alone, so an odd total is met exactly.
        std::string text = R"({"objects": [)";
        size_t made = 0;
        for (size_t i = 0; made < count; ++i) {
            if (i) text += ",";
            text += R"({"name": "O)" + std::to_string(i) + "\"";
            ++made;
            if (withComponents && made < count) {
                text += R"(, "components": [{"type": "Probe"}])";
                ++made;
            }
            text += "}";
        }
        return text + "]}";
    };
    auto components = [](size_t count) {
        std::string list;
        for (size_t i = 0; i < count; ++i) list += std::string(i ? "," : "") + R"({"type": "Probe"})";
        return R"({"objects": [{"name": "O", "components": [)" + list + "]}]}";
    };
    const struct {
        const char* limit;
        std::string at, past;
        const char* says;
    } cases[] = {
        {"JSON nesting", nestedJson(SceneLoader::kMaxJsonDepth),
         nestedJson(SceneLoader::kMaxJsonDepth + 1), "nested deeper than 512 levels"},
        {"object nesting", nestedObjects(SceneLoader::kMaxObjectDepth),
         nestedObjects(SceneLoader::kMaxObjectDepth + 1), "nested deeper than 200 levels"},
        {"objects", wide(SceneLoader::kMaxObjects, false), wide(SceneLoader::kMaxObjects + 1, false),
         "more than 100000 objects"},
        {"objects and components", wide(SceneLoader::kMaxObjects, true),
         wide(SceneLoader::kMaxObjects + 1, true), "more than 100000 objects"},
        {"components on one object", components(SceneLoader::kMaxComponentsPerObject),
         components(SceneLoader::kMaxComponentsPerObject + 1), "more than 64 components"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        // A list of its own, since Load clears and refills `problems` for the text that is past
        // the limit.
        std::vector<std::string> atLimit;
        auto doc = SceneLoader::Parse(c.at, "Test.json", atLimit);
        ASSERT_TRUE(doc) << ::testing::PrintToString(atLimit);
        // Only the JSON nesting case carries an \"x\" key, and Parse alone decides it. The others
        // must get through ExpandTemplates as well.
        if (!doc->contains("x")) {
            EXPECT_TRUE(SceneLoader::ExpandTemplates(*doc, "Test.json", atLimit))
                << ::testing::PrintToString(atLimit);
        }
        EXPECT_FALSE(Load(c.past));
        ASSERT_EQ(problems.size(), 1u) << problems.front();
        EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
    }
}

// The depth guard counts only the file's own brackets: none inside names or comments.
TEST_F(SceneLoaderTest, BracketsInTextAndCommentsAreNoNesting) {
    // Longer than the 512 level limit, so counting even one of these runs as nesting would refuse
    // the scene.
    const std::string many(600, '[');
    // The name has an escaped quote between its two runs of brackets. A guard that took that quote
    // for the end of the string would count the second run as structure.
    auto built = Load("// " + std::string(600, '{') + "\n/* " + many +
                      " */ {\"objects\": [{\"name\": \"" + many + "\\\"" + many + "\"}]}");
    ASSERT_TRUE(built) << ::testing::PrintToString(problems);
    // The name must also come through whole, with the escape turned back into a plain quote.
    EXPECT_EQ(built->roots[0]->Name(), many + "\"" + many);
}

TEST_F(SceneLoaderTest, SeveralProblemsAreAllReported) {
    EXPECT_FALSE(Load(
        R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": "x", "speed": [],
                         "other": "Nowhere"}]}]})"));
    // One each for `count`, `speed` and `other`: a bad field does not stop the ones after it from
    // being checked.
    EXPECT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
}

// Where the template and its use both set something, the use wins; what the use leaves out comes
// from the template.
TEST_F(SceneLoaderTest, TemplateUsesMergeComponentsByTypeAndChildrenByName) {
    auto built = Load(R"({
      "templates": {"Popup": {"name": "Popup", "active": false,
         "components": [{"type": "Probe", "label": "base", "count": 1, "other": "./Frame/Close"}],
         "children": [{"name": "Frame", "children": [{"name": "Close"}]}]}},
      "objects": [{"name": "Canvas", "children": [
        {"name": "PopUpRate", "template": "Popup",
         "components": [{"type": "Probe", "label": "rate"}],
         "children": [{"name": "Frame", "position": [0, 5]}, {"name": "Stars"}]}]}]})");
    ASSERT_TRUE(built) << ::testing::PrintToString(problems);
    SceneLoader::Activate(*built);
    SceneObject* canvas = world.Find("Canvas");
    SceneObject* rate = canvas->Find("PopUpRate");
    ASSERT_NE(rate, nullptr);
    // The use says nothing about `active`, so the template's false carries over.
    EXPECT_FALSE(rate->ActiveSelf());
    auto* p = rate->GetComponent<Probe>();
    EXPECT_EQ(p->label, "rate");
    // The use gives its Probe only a label. The count of 1 shows that the two entries were merged
    // field by field and not swapped whole.
    EXPECT_EQ(p->count, 1);
    EXPECT_EQ(p->other.Get(), rate->Find("Frame/Close"));  // relative references follow the copy
    // Frame appears in both and becomes one child, and Stars is added beside it. Appending the
    // lists without merging would give three.
    EXPECT_EQ(rate->ChildCount(), 2);
    // Frame takes its position from the use and still has the template's Close child, which the
    // reference check above found.
    EXPECT_FLOAT_EQ(rate->Find("Frame")->LocalPosition().y, 5);
    EXPECT_NE(rate->Find("Stars"), nullptr);
}

// References are treated by where they point: those inside the copied tree move to the copy, while
// those to other objects stay on the original target.
TEST_F(SceneLoaderTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    auto built = Load(R"({"objects": [
      {"name": "Outside"},
      {"name": "Figure", "active": false, "position": [2, 0], "components": [
        {"type": "Probe", "count": 7, "other": "Outside", "targets": ["./Face"]}],
        "children": [{"name": "Face", "components": [{"type": "Linker", "probe": ".."}]}]}]})");
    ASSERT_TRUE(built) << ::testing::PrintToString(problems);
    SceneLoader::Activate(*built);
    // The second root is Figure. Outside comes first and is not part of what gets copied.
    SceneObject* original = built->roots[1].Get();
    SceneObject* holder = world.CreateObject("Holder");
    SceneObject* copy = Instantiate(*original, holder);
    // The copy starts inactive like its source and is switched on next, before its Probe is read.
    EXPECT_FALSE(copy->ActiveSelf());
    copy->SetActive(true);
    auto* p = copy->GetComponent<Probe>();
    EXPECT_EQ(p->count, 7);
    EXPECT_EQ(p->other.Get(), world.Find("Outside"));
    EXPECT_EQ(p->targets[0].Get(), copy->Find("Face"));
    // The link from Face to its parent must lead to the copy's Probe. Comparing pointers rules out
    // the original's, which holds the same values.
    EXPECT_EQ(copy->Find("Face")->GetComponent<Linker>()->probe.Get(), p);
    EXPECT_EQ(p->otherNameAtCreate, "Outside");
    // The local position is carried over under the new parent.
    EXPECT_FLOAT_EQ(copy->LocalPosition().x, 2);
}

TEST_F(SceneLoaderTest, DumpCarriesEveryRegisteredField) {
    auto built = Load(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "x",
                         "other": "A", "onPress": {"component": "Probe", "operation": "Count", "argument": 2}}]}]})");
    ASSERT_TRUE(built);
    SceneLoader::Activate(*built);
    Json dump = DumpWorld(world);
    const Json& probe = dump[0]["components"][0];
    EXPECT_EQ(probe["type"], "Probe");
    EXPECT_EQ(probe["label"], "x");
    // A reference is written back as the path of its target, in the form the loader reads.
    EXPECT_EQ(probe["other"], "A");
    EXPECT_EQ(probe["onPress"]["argument"], 2);
    // The scene never set `targets`, so this shows that fields left at their defaults are dumped
    // too.
    EXPECT_TRUE(probe.contains("targets"));
}

}  // namespace
}  // namespace owie::test
