/*
 * Runs scene loading and scene checking against real JSON files in a temporary folder. Before each
 * test the fixture writes a build list and three scenes, configures a manager from them and
 * attaches it to the hooks of a fresh world. The loading tests then ask for a scene, step the
 * world where the load needs it, and look at the objects, the active scene and the log. The
 * checker tests rewrite some of the files and compare the problems reported, where order and count
 * matter too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/Log.h"
#include "platform/scene/SceneChecker.h"
#include "platform/scene/SceneManager.h"
#include "tests/platform/scene/TestTypes.h"

namespace owie::test {
namespace {

namespace fs = std::filesystem;

// Instances are created by the loader from the type name in the JSON, so the test holds no pointer
// to them. What they hear goes into a static list instead, which outlives a test and must be
// cleared in SetUp.
class Listener : public Component {
public:
    static inline std::vector<std::string> heard;
    void OnSceneLoaded(const SceneInfo& s) override {
        heard.push_back(s.name + "@" + std::to_string(s.buildIndex));
    }
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        TypeRegistry::Get().Add<Listener>("Listener");
        Listener::heard.clear();
        // The process id keeps test programs running side by side out of each other's folder.
        // Tests within one process share the path, so it is emptied first.
        dir = fs::temp_directory_path() / ("owie-scenes-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A scene's place in this list is its build index: First is 0, Second is 1, Broken is 2.
        Write("build.json", R"({"scenes": ["First", "Second", "Broken"]})");
        Write("First.json",
              R"({"objects": [{"name": "Keeper", "components": [{"type": "Listener"}]},
                                            {"name": "FirstOnly"}]})");
        Write("Second.json",
              R"({"objects": [{"name": "SecondOnly", "components": [{"type": "Probe"}]}]})");
        // Valid JSON with a known component type; only the reference to an object named Nope
        // cannot be resolved.
        Write(
            "Broken.json",
            R"({"objects": [{"name": "X", "components": [{"type": "Probe", "other": "Nope"}]}]})");
        std::string error;
        // Must come after the files are written, as the build list is read here. A failed
        // assertion in SetUp makes gtest skip the test body.
        ASSERT_TRUE(scenes.Configure(dir.string(), &error)) << error;
        scenes.Attach(hooks);
    }
    void TearDown() override {
        fs::remove_all(dir);
    }
    // Replaces any earlier content. The temporary stream closes at the end of the statement, so
    // the text is on disk before the next line reads it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
    }

    fs::path dir;
    // Declared before the hooks, which are built from it, so that it is also destroyed after them.
    World world;
    WorldHooks hooks{world};
    SceneManager scenes;
};

TEST_F(SceneManagerTest, LoadTakesEffectAtFrameEndAndPersistentObjectsStay) {
    std::string error;
    ASSERT_TRUE(scenes.LoadNow("First", &error)) << error;
    // Keeper exists only once First is loaded, and must be marked before the next load replaces
    // the scene.
    world.MarkPersistent(world.Find("Keeper"));
    EXPECT_EQ(scenes.ActiveScene().name, "First");
    ASSERT_TRUE(scenes.LoadScene("Second", &error)) << error;
    EXPECT_NE(world.Find("FirstOnly"), nullptr);  // nothing changes before the frame ends
    world.Step(1.0 / 60);
    EXPECT_EQ(world.Find("FirstOnly"), nullptr);
    EXPECT_NE(world.Find("SecondOnly"), nullptr);
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_EQ(scenes.ActiveScene().buildIndex, 1);
    // Both entries come from the Listener on Keeper: it hears the load of its own scene and,
    // having stayed, the next one.
    EXPECT_EQ(Listener::heard, (std::vector<std::string>{"First@0", "Second@1"}));
}

TEST_F(SceneManagerTest, UnknownOrBrokenScenesLeaveTheCurrentOne) {
    std::string error;
    ASSERT_TRUE(scenes.LoadNow("First", &error));
    // A name missing from the build list is refused at the request itself, so no frame has to
    // pass.
    EXPECT_FALSE(scenes.LoadScene("Nowhere", &error));
    EXPECT_NE(error.find("Nowhere"), std::string::npos);
    LogCapture log;
    ASSERT_TRUE(scenes.LoadScene("Broken", &error));  // the name is fine; the file is not
    world.Step(1.0 / 60);
    EXPECT_EQ(scenes.ActiveScene().name, "First");
    EXPECT_NE(world.Find("FirstOnly"), nullptr);
    EXPECT_TRUE(log.Contains("Can't load scene: Broken.json: X Probe.other: no object 'Nope'"))
        << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    // Read on another thread, the file no longer parses: the same line, the same scene.
    Write("Broken.json", R"({"objects": [)");
    // The name is still listed, so the request is accepted and the fault shows only in the
    // finished load.
    auto load = scenes.LoadSceneAsync("Broken", &error);
    ASSERT_NE(load, nullptr);
    for (int i = 0; i < 5000 && !load->IsDone(); ++i) {
        world.Step(1.0 / 60);
        if (!load->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(load->Failed());
    EXPECT_EQ(scenes.ActiveScene().name, "First");
    EXPECT_NE(world.Find("FirstOnly"), nullptr);
    // One error from the first attempt plus one from this, as the same capture is still open.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("Can't load scene: Broken.json")) << log.Dump();
}

TEST_F(SceneManagerTest, AsyncLoadReplacesTheSceneOnceReady) {
    std::string error;
    ASSERT_TRUE(scenes.LoadNow("First", &error));
    auto load = scenes.LoadSceneAsync("Second", &error);
    ASSERT_NE(load, nullptr);
    // The file is read on another thread: give it real time, not only frames.
    for (int i = 0; i < 5000 && !load->IsDone(); ++i) {
        world.Step(1.0 / 60);
        if (!load->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Failed());
    EXPECT_EQ(scenes.ActiveScene().name, "Second");
    // An unknown name gives no load object at all, rather than one that fails later.
    EXPECT_EQ(scenes.LoadSceneAsync("Nowhere", &error), nullptr);
}

TEST_F(SceneManagerTest, CheckerListsEveryProblemOfTheFolder) {
    // Extra.json is not in the build list, but a check of the whole folder reads it all the same.
    Write("Extra.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    Write("build.json", R"({"scenes": ["First", "Second", "Broken", "Ghost"]})");
    auto problems = SceneChecker::CheckDirectory(dir.string());
    ASSERT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("build.json: scene 'Ghost' has no file Ghost.json"),
              std::string::npos);
    EXPECT_NE(problems[1].find("Broken.json: X Probe.other"), std::string::npos);
    EXPECT_NE(problems[2].find("Extra.json: A: unknown component type 'Nope'"), std::string::npos);
}

TEST_F(SceneManagerTest, BuildListCheckLoadsOnlyTheListedScenes) {
    // Not listed, so the game never loads it: no problem of the build's.
    Write("Extra.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    auto problems = SceneChecker::CheckBuildList(dir.string());
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("Broken.json: X Probe.other: no object 'Nope'"), std::string::npos);

    // Broken is no longer listed, so its fault drops out and the missing Ghost.json is the one
    // problem left.
    Write("build.json", R"({"scenes": ["First", "Ghost"]})");
    problems = SceneChecker::CheckBuildList(dir.string());
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("Ghost.json: cannot read"), std::string::npos);

    Write("build.json", R"({"scenes": ["First", "Second"]})");
    EXPECT_EQ(SceneChecker::CheckBuildList(dir.string()), std::vector<std::string>{});
}

// Each fault says where it is and what it is, as the game would meet it.
TEST_F(SceneManagerTest, SettingsCheckCatchesAFileTheGameCouldNotRead) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {R"({"adFillRate": 1, "storeUrl": "https://exa)", "settings.json:1:43: syntax error while parsing value - invalid string: missing closing quote"},
        {"{\"adFillRate\": 1,\n \"houseAdCloseDelay\": 1e400}",
         "settings.json:2:23: number overflow parsing '1e400'"},
        {"{\"storeWebPage\": \"https://a\xff\"}", "settings.json:1:28: syntax error"},
        {"[1, 2]", "settings.json: settings must be one JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Write("settings.json", c.text);
        auto problems = SceneChecker::CheckSettings((dir / "settings.json").string());
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
    }
    Write("settings.json", R"({"adFillRate": 1})");
    EXPECT_TRUE(SceneChecker::CheckSettings((dir / "settings.json").string()).empty());
}

// A file with thousands of faults, or one fault met a thousand times, is still a page to read:
// each problem once, at most the first fifty, then how many more there are.
TEST_F(SceneManagerTest, CheckerOutputStaysReadableWhateverTheFile) {
    // The body is pasted right after the closing quote of the name, so it must be empty or start
    // with a comma. Two objects with an empty body give {"objects": [{"name": "O0"},{"name":
    // "O1"}]}.
    auto objects = [](int count, const std::string& body) {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < count; ++i)
            text += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + "\"" + body + "}";
        return text + "]}";
    };
    // Sixty equal components on one object give sixty equal messages, which must shrink to one
    // line.
    std::string sameFault = R"({"objects": [{"name": "A", "components": [)";
    for (int i = 0; i < 60; ++i)
        sameFault += std::string(i ? "," : "") + R"({"type": "Probe", "other": "Nowhere"})";
    sameFault += "]}]}";
    // The 500 objects have different names, so no two messages are equal: 50 are shown and the
    // extra last line counts the other 450. The oversized file gives just the line about its size.
    const struct {
        const char* name;
        std::string text;
        size_t lines;
        const char* last;
    } cases[] = {
        {"one fault sixty times", sameFault, 1, "A Probe.other: no object 'Nowhere'"},
        {"500 faults", objects(500, R"(, "components": [{"type": "Nope"}])"),
         SceneChecker::kMaxLinesPerFile + 1, "Many.json: 450 more problems not shown"},
        {"150,000 objects side by side", objects(150000, ""), 1,
         "more than 100000 objects and components"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("Many.json", c.text);
        auto problems = SceneChecker::CheckFile((dir / "Many.json").string(), "Many.json");
        ASSERT_EQ(problems.size(), c.lines) << problems.front();
        EXPECT_NE(problems.back().find(c.last), std::string::npos) << problems.back();
    }
}

TEST_F(SceneManagerTest, BuildListProblems) {
    // A separate manager, as the fixture's own is already configured with a good list.
    SceneManager other;
    std::string error;
    Write("build.json", R"({"scenes": ["A", "A"]})");
    EXPECT_FALSE(other.Configure(dir.string(), &error));
    EXPECT_NE(error.find("listed twice"), std::string::npos);
    Write("build.json", "{ nope");
    EXPECT_FALSE(other.Configure(dir.string(), &error));
    EXPECT_NE(error.find("build.json:1:"), std::string::npos);
}

}  // namespace
}  // namespace owie::test
