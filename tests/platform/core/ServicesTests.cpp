/*
 * Exercises services shared by the whole process: random draws, the camera, input, outgoing links,
 * started programs and the log. A link must satisfy an allow-list and be passed by a gate before
 * OpenURL gives it to the opener. Programs are started without waiting; their exits are collected
 * by calling ReapOpeners until PendingOpeners reaches zero, which the tests do in loops with a
 * deadline. Much of this state outlives a test, so gates, openers, settings and environment
 * variables are put back at the end of the tests that change them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"

namespace owie {
namespace {

TEST(RandomTest, SameSeedSameDrawsAndHalfOpenRange) {
    Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 7));
    Random::Seed(42);
    std::set<int> seen;
    for (int i = 0; i < 50; ++i) {
        int v = Random::Range(0, 7);
        EXPECT_EQ(v, first[static_cast<size_t>(i)]);
        seen.insert(v);
    }
    // The fixed seed makes it repeatable that fifty draws reach both ends, 0 and 6; the upper
    // bound 7 is left out.
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 6);
    // An empty range gives its lower bound instead of failing.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(-2, -1), -2);
}

TEST(CameraTest, WorldAndScreenPointsRoundTrip) {
    World world;
    Screen::SetSize(720, 1280, 320);
    SceneObject* cam = world.CreateObject("Main Camera");
    cam->AddComponent<Camera>();
    Camera* main = Camera::Main();
    ASSERT_NE(main, nullptr);
    EXPECT_NEAR(main->Aspect(), 0.5625f, 1e-6);
    // Ten world units span the height: the top edge is 5 units up.
    Vec3 top = main->WorldToScreenPoint({0, 5, 0});
    // With 1280 pixels for ten units, a unit is 128 pixels. The origin is at the middle (360,
    // 640), and y grows upwards: 640 + 5 * 128 = 1280.
    EXPECT_NEAR(top.x, 360, 1e-3);
    EXPECT_NEAR(top.y, 1280, 1e-3);
    Vec3 back = main->ScreenToWorldPoint({100, 200, 0});
    Vec3 again = main->WorldToScreenPoint(back);
    EXPECT_NEAR(again.x, 100, 1e-3);
    EXPECT_NEAR(again.y, 200, 1e-3);
}

TEST(InputTest, EdgesLastOneFrameAndAxesMeasureMovement) {
    Input::Reset();
    Input::BeginFrame();
    Input::PressPointer({100, 100});
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());
    // The new frame ends the press edge, while the pointer itself stays held.
    Input::BeginFrame();
    Input::MovePointer({130, 90});
    EXPECT_FALSE(Input::PointerDown());
    // The axes give this frame's movement at a tenth of its pixels: 30 right is 3.0 and 10 down is
    // -1.0.
    EXPECT_NEAR(Input::Axis("Mouse X"), 3.0f, 1e-5);
    EXPECT_NEAR(Input::Axis("Mouse Y"), -1.0f, 1e-5);
    EXPECT_EQ(Input::Axis("Horizontal"), 0);
    Input::BeginFrame();
    // Released where the last move ended, so this frame has no movement and the axis falls back to
    // 0.
    Input::ReleasePointer({130, 90});
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::Axis("Mouse X"), 0);
}

// Stands for a widget over the scene (the gate, an ad card) that answers the back key.
class BackKeyTaker : public Component {
public:
    std::string name;
    bool takes = false;
    // Points to the test's own list and must be set before the key is offered, since OnBackKey
    // uses it unchecked.
    std::vector<std::string>* asked = nullptr;
    bool OnBackKey() override {
        // Noted before answering, so the list shows who was asked and in what order, including
        // those that declined.
        asked->push_back(name);
        return takes;
    }
};

TEST(InputTest, TheBackKeyGoesToWhatLiesOnTopFirst) {
    World world;
    std::vector<std::string> asked;
    auto join = [&](const char* name, int sortingOrder, bool takes) {
        auto* t = world.CreateObject(name)->AddComponent<BackKeyTaker>();
        t->name = name;
        t->takes = takes;
        t->asked = &asked;
        Input::AddBackKeyTaker(*t, sortingOrder);
        return t;
    };
    // The order matters: a press belongs to the frame begun before it, and there must be a press
    // before it can be offered.
    auto pressBack = [] {
        Input::BeginFrame();
        Input::PressBack();
        Input::OfferBackKey();
    };
    Input::Reset();
    BackKeyTaker* card = join("card", 150, true);
    // Drawn above the others, so asked first; it declines, and the key goes on down, the later
    // of two at the same height first.
    BackKeyTaker* gate = join("gate", 200, false);
    join("banner", 150, false);
    pressBack();
    EXPECT_EQ(asked, (std::vector<std::string>{"gate", "banner", "card"}));
    EXPECT_FALSE(Input::BackKeyDown()) << "the card took it: the scene does not see it";

    // One that left, and one that is gone, are not asked; when none takes it, the scene sees it.
    asked.clear();
    Input::RemoveBackKeyTaker(*card);
    // The gate is destroyed without leaving the list first, so a taker's end alone must be enough
    // to stop it being asked.
    world.DestroyImmediate(&gate->Object());
    pressBack();
    EXPECT_EQ(asked, std::vector<std::string>{"banner"});
    EXPECT_TRUE(Input::BackKeyDown());

    asked.clear();
    // The new frame clears the last press, which the scene could still see a moment ago.
    Input::BeginFrame();
    Input::OfferBackKey();
    EXPECT_TRUE(asked.empty()) << "no back key, no one asked";
}

TEST(ApplicationTest, OnlyPlainAllowedLinksReachTheOpener) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // A gate that a grown-up passes at once, so only the allow-list decides here.
    Application::SetGate(
        [](const std::string&, std::function<void()> pass, std::function<void(bool)> done) {
            // Calling pass lets the link through, done reports the outcome, and the return value
            // says whether the gate could be put up.
            pass();
            done(true);
            return true;
        });
    LogCapture log;
    struct Case {
        const char* url;
        bool allowed;
    };
    // Refused are other schemes, links with spaces or line breaks, a scheme with nothing after it,
    // an empty text and a leading dash.
    for (Case c : {Case{"https://example.org/privacy", true}, Case{"market://details?id=x", true},
                   Case{"mailto:help@example.org", true}, Case{"http://a.b", true},
                   Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                   Case{"https://a.b; rm -rf ~", false}, Case{"https://a.b\n--foo", false},
                   Case{"https://", false}, Case{"", false}, Case{"-https://x", false}}) {
        EXPECT_EQ(Application::OpenURL(c.url), c.allowed) << c.url;
    }
    // Four of the eleven links are allowed; the other seven are refused with one warning each.
    EXPECT_EQ(opened.size(), 4u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 7);
    // The opener holds a reference to this test's list, so it must not stay set after the test
    // ends.
    Application::SetGate(nullptr);
    Application::SetUrlOpener(nullptr);
}

TEST(ApplicationTest, NoLinkOpensWithoutTheGatesPass) {
    int opened = 0;
    // Would report success if called, so a failed OpenURL can only come from the gate's side.
    Application::SetUrlOpener([&](const std::string&) { return ++opened, true; });
    std::vector<bool> outcomes;
    auto record = [&](bool ok) { outcomes.push_back(ok); };
    // No gate at all: refused at once.
    EXPECT_FALSE(Application::OpenURL("https://example.org", record));
    // A gate that is put up and then closed without an answer.
    std::function<void(bool)> pending;
    Application::SetGate(
        [&](const std::string&, std::function<void()>, std::function<void(bool)> done) {
            // The callback is kept beyond the call, as a gate waiting for a grown-up does. OpenURL
            // returns true meanwhile: the gate is up, not the link opened.
            pending = std::move(done);
            return true;
        });
    EXPECT_TRUE(Application::OpenURL("https://example.org", record));
    pending(false);
    // A gate that cannot be shown now.
    Application::SetGate(
        [](const std::string&, std::function<void()>, std::function<void(bool)>) { return false; });
    EXPECT_FALSE(Application::OpenURL("https://example.org", record));
    EXPECT_EQ(opened, 0);
    // The last gate never calls done, yet a third false is recorded: OpenURL itself reports a gate
    // that could not be shown.
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false, false}));
    Application::SetGate(nullptr);
    Application::SetUrlOpener(nullptr);
}

TEST(ApplicationTest, StoreLinksBecomeTheStoresWebPage) {
    // The part after the question mark is kept and put behind the configured page, which ends in
    // its own question mark. Other links come back unchanged.
    EXPECT_EQ(Application::StoreWebPage("market://details?id=com.example.game"),
              "https://play.google.com/store/apps/details?id=com.example.game");
    EXPECT_EQ(Application::StoreWebPage("https://example.org/x"), "https://example.org/x");
}

// The store's web page comes from the settings file, which anyone can edit: the link it makes
// is checked as any other, and nothing that could read as an option reaches the opener. Fake
// xdg-mime (no handler for store links) and xdg-open (noting what it was given) stand in.
TEST(ApplicationTest, TheStoresWebPageIsCheckedAsTheLinkItBecomes) {
    // The process id keeps runs at the same time out of each other's folder.
    const std::string folder = std::filesystem::temp_directory_path() /
                               ("owie-opener-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string noted = folder + "/opened";
    // Prints nothing, which stands for no handler and makes the opener fall back to the web page.
    std::ofstream(folder + "/xdg-mime") << "#!/bin/sh\n";
    std::ofstream(folder + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << noted << "'\n";
    for (const char* tool : {"/xdg-mime", "/xdg-open"})
        std::filesystem::permissions(folder + tool, std::filesystem::perms::owner_all);
    // The folder goes in front of the old path, so the fakes are found before installed tools of
    // the same names.
    const std::string oldPath = std::getenv("PATH");
    ::setenv("PATH", (folder + ":" + oldPath).c_str(), 1);
    // The refused pages fail by scheme, by leading dashes, by a space and by sheer length, in that
    // order.
    const struct {
        std::string page;
        bool opens;
    } cases[] = {
        {"https://store.example/apps?", true},
        {"file:///etc/passwd?", false},
        {"javascript:alert(1)//", false},
        {"--manualid=zz", false},
        {"https://store.example/a page?", false},
        {"https://store.example/" + std::string(5000, 'x') + "?", false},
    };
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page.substr(0, 40));
        // Without this, a refused case would read the link noted by an earlier one.
        std::filesystem::remove(noted);
        Settings::SetString("storeWebPage", c.page);
        EXPECT_EQ(Application::SpawnOpener("market://details?id=zz"), c.opens);
        // The link is noted by another process, so its exit is awaited before the file is read.
        // The deadline keeps a stuck opener from hanging the test.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Application::PendingOpeners() > 0 && std::chrono::steady_clock::now() < giveUp) {
            Application::ReapOpeners();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::ifstream in(noted);
        std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(got, c.opens ? c.page + "id=zz\n" : "");
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 5) << log.Dump();
    // An argument that starts with a dash is refused whatever the program. This comes after the
    // count above, so a warning from it cannot upset that.
    EXPECT_FALSE(Application::SpawnDetached("echo", "-n"));
    // StoreWebPage builds on this setting, and its own test expects this page.
    Settings::SetString("storeWebPage", "https://play.google.com/store/apps/details?");
    ::setenv("PATH", oldPath.c_str(), 1);
    std::filesystem::remove_all(folder);
}

// What the game set in its own environment for itself stays with it: the opener, and the
// browser it starts, get the family's environment.
TEST(ApplicationTest, OpenersGetTheEnvironmentWithoutWhatTheGameSetForItself) {
    const std::string folder = std::filesystem::temp_directory_path() /
                               ("owie-env-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string script = folder + "/show-env", seen = folder + "/seen";
    // Writes its environment to the path given as its argument, so the output file takes the place
    // of a link.
    std::ofstream(script) << "#!/bin/sh\nenv > \"$1\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ::setenv("OWIE_GAME_ONLY", "/dev/null", 1);
    ::setenv("OWIE_FAMILYS", "kept", 1);
    // Must come before the spawn, which is what leaves the variable out.
    Application::KeepFromChildren("OWIE_GAME_ONLY");
    ASSERT_TRUE(Application::SpawnDetached(script, seen));
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Application::PendingOpeners() > 0 && std::chrono::steady_clock::now() < giveUp) {
        Application::ReapOpeners();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(seen);
    std::string env((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Shows that the environment was handed on with one variable missing, not simply emptied.
    EXPECT_NE(env.find("OWIE_FAMILYS=kept\n"), std::string::npos) << env;
    EXPECT_EQ(env.find("OWIE_GAME_ONLY"), std::string::npos) << env;
    EXPECT_STREQ(std::getenv("OWIE_GAME_ONLY"), "/dev/null") << "the game keeps it itself";
    ::unsetenv("OWIE_GAME_ONLY");
    ::unsetenv("OWIE_FAMILYS");
    std::filesystem::remove_all(folder);
}

// A slow opener must not hold up the frame: spawning returns at once and a later frame
// collects the exit, with a warning when the opener failed.
TEST(ApplicationTest, OpenersAreNotWaitedForAndTheirExitIsCollectedLater) {
    LogCapture log;
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Application::SpawnDetached("sleep", "0.5"));
    ASSERT_TRUE(Application::SpawnDetached("false", ""));
    // The limit lies below the 500 ms sleep, so a spawn that waited for its program would fail
    // here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
    // Both still count, even if the second has already exited, because nothing has called
    // ReapOpeners yet.
    EXPECT_EQ(Application::PendingOpeners(), 2u);
    auto giveUp = start + std::chrono::seconds(20);
    while (Application::PendingOpeners() > 0 && std::chrono::steady_clock::now() < giveUp) {
        Application::ReapOpeners();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(Application::PendingOpeners(), 0u);
    // The count can reach zero only once the sleeper has ended, so less time would mean it was
    // dropped early.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    // Only the failing program warns; the sleeper exits with 0 and is collected silently.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
    EXPECT_TRUE(log.Contains("false could not open the link (exit 1)")) << log.Dump();
}

TEST(LogTest, SwitchOffSilencesSinks) {
    LogCapture log;
    Log::Info("one");
    Log::SetEnabled(false);
    Log::Error("two");
    // The switch is global, so leaving it off would silence later tests as well.
    Log::SetEnabled(true);
    Log::Warning("three");
    // The second line kept is "three": the sink stays attached and receives lines again once the
    // switch is back on.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Warning);
    EXPECT_FALSE(log.Contains("two"));
}

}  // namespace
}  // namespace owie
