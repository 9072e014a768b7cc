#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct PlayerRun {
    // Stays -1 when the pipe could not be opened or the player died of a signal; exit statuses run
    // from 0 to 255, so it cannot be mistaken for one.
    int status = -1;
    std::string output;  // standard output and error together
};

// `env` words, then the player with `args`, in a home of its own so nothing touches the
// user's data.
PlayerRun Player(const std::string& env, const std::string& args) {
    // Made on the first call and shared by the later runs of this process, so a run can find what
    // an earlier one saved. The process id keeps test programs running side by side apart.
    static const fs::path home = [] {
        fs::path h = fs::temp_directory_path() / ("owie-player-" + std::to_string(::getpid()));
        fs::create_directories(h);
        return h;
    }();
    // env applies its assignments after its removals, so adding HOME= here would undo the caller's
    // -u HOME.
    bool homeless = env.find("-u HOME") != std::string::npos;
    // The shell splits this line, so args and paths must hold no spaces or special characters
    // unless the caller quotes them. The -u words have to come before the assignments, and 2>&1 is
    // needed because popen reads standard output only.
    std::string command = "env " + env + (homeless ? "" : " HOME=" + home.string()) +
                          " XDG_DATA_HOME= " + OWIE_PLAYER + " " + args + " 2>&1";
    PlayerRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    // Reads to the end before closing: a player that prints more than the pipe holds would
    // otherwise block or be cut off.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    int raw = ::pclose(pipe);
    // pclose gives a wait status, not the exit code: an exit with 2 arrives as 512 on Linux, and
    // WEXITSTATUS turns it back into 2.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

constexpr const char* kDummyWindow =
    "SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy";

TEST(PlayerCommandLineTest, MistakesStopAtStartWithAReasonAndTheValidChoices) {
    struct Case {
        const char* what;
        const char* env;
        const char* args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        // SDL would otherwise settle for its offscreen driver and play unseen for ever.
        {"no display", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 600", 2,
         "xvfb-run"},
        {"unknown option", "", "--colour red", 2, "unknown option '--colour'"},
        {"patient out of range", "", "--headless --scene Level --patient 99", 2,
         "the patients are 0 to 7"},
        {"patient outside the treatment", "", "--headless --patient 2", 2, "--scene Level"},
        {"unknown scene", "", "--headless --scene Hospital", 2,
         "the scenes are Intro, MainScene, CharacterSelect, Level"},
        {"unknown culture", "", "--headless --culture xx-YY", 2, "en-GB, de-DE and fr-FR"},
        // A long run: the mistake is found before it, not after.
        {"dump into a missing folder", "", "--headless --frames 1000000 --dump /nonexistent/d.json",
         2, "/nonexistent"},
        {"figures into a folder", "", "--headless --frames 1000000 --stats /tmp", 2,
         "a folder, not a file"},
        {"an empty time", "", "--headless --now ''", 2, "--now needs a time like"},
        {"a window size that is not one", "", "--window 1280", 2,
         "--window needs a size in pixels like 1280x720"},
        // SDL's dummy display is 1024 x 768.
        {"a window larger than the screen", kDummyWindow, "--window 1280x800 --frames 1", 2,
         "the window cannot be 1280 x 800: it does not fit the screen (1024 x 768)"},
        {"a window smaller than the game's smallest", kDummyWindow, "--window 170x300 --frames 1",
         2, "the window cannot be 170 x 300: the game's smallest is 180 x 320"},
    };
    for (const Case& c : cases) {
        PlayerRun run = Player(c.env, c.args);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_EQ(run.output.find("warning:"), std::string::npos) << c.what << "\n" << run.output;
    }
}

// The build's note of checked content must not let an edited copy of it through: a scene of
// the build list that cannot load stops the start, whichever scene it is.
TEST(PlayerCommandLineTest, ABrokenSceneOfTheBuildListStopsTheStart) {
    fs::path copy = fs::temp_directory_path() / ("owie-broken-" + std::to_string(::getpid()));
    // Leftovers from an earlier process with the same id would make the copy fail, as it does not
    // overwrite existing files.
    fs::remove_all(copy);
    fs::copy(OWIE_CONTENT_DIR, copy, fs::copy_options::recursive);
    // The untouched copy has to play first, so that the later failure can only come from the edit.
    PlayerRun whole = Player("", "--headless --frames 1 --quiet --content " + copy.string());
    EXPECT_EQ(whole.status, 0) << whole.output;

    // A run starts in Intro, so one frame would not reach this scene by playing; only a check of
    // the whole build list finds the damage.
    fs::path scene = copy / "scenes" / "CharacterSelect.json";
    std::string text;
    {
        // The inner block closes the file before it is written again below.
        std::ifstream in(scene);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    size_t at = text.find("\"objects\": [");
    // Without this stop, npos + 12 would wrap round to 11 and the insertion would land in
    // unrelated text.
    ASSERT_NE(at, std::string::npos);
    // The searched text is 12 characters long, so at + 12 is just after the bracket. The trailing
    // comma relies on the list already holding an object.
    text.insert(at + 12, R"({"name": "Stray", "components": [{"type": "NoSuchType"}]},)");
    // The unnamed stream closes at the end of the statement, so the new text is on disk before the
    // player starts.
    std::ofstream(scene, std::ios::trunc) << text;
    PlayerRun broken = Player("", "--headless --frames 1 --content " + copy.string());
    EXPECT_EQ(broken.status, 2) << broken.output;
    EXPECT_NE(broken.output.find("The game's scenes do not load:"), std::string::npos)
        << broken.output;
    // The message must lead to the spot: file, object, then the unknown type.
    EXPECT_NE(broken.output.find("CharacterSelect.json: Stray: unknown component type "
                                 "'NoSuchType'"),
              std::string::npos)
        << broken.output;
    fs::remove_all(copy);
}

// A 300,000-deep list behind a comment that ends at a bare carriage return, in a shared template
// file or an animation clip: the checker and the start both say so and stop, no crash.
TEST(PlayerCommandLineTest, AHostileTemplateOrClipIsAProblemNotACrash) {
    const std::string deep = std::string(300000, '[') + std::string(300000, ']');
    const struct {
        const char* file;
        std::string text;
        const char* says;
    } cases[] = {
        {"templates/Popups.json", "// a note\r{\"templates\": {\"Deep\": " + deep + "}}",
         "templates/Popups.json: nested deeper than 512 levels"},
        {"animations/ButtonPulse.json", "// a note\r{\"events\": " + deep + "}",
         "ButtonPulse.json: nested deeper than 512 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fs::path copy = fs::temp_directory_path() / ("owie-hostile-" + std::to_string(::getpid()));
        fs::remove_all(copy);
        fs::copy(OWIE_CONTENT_DIR, copy, fs::copy_options::recursive);
        ASSERT_TRUE(fs::exists(copy / c.file));
        std::ofstream(copy / c.file, std::ios::trunc | std::ios::binary) << c.text;
        PlayerRun check = Player("", "--check --content " + copy.string());
        EXPECT_EQ(check.status, 1) << check.output.substr(0, 2000);
        EXPECT_NE(check.output.find(c.says), std::string::npos) << check.output.substr(0, 2000);
        PlayerRun start = Player("", "--headless --frames 1 --content " + copy.string());
        EXPECT_EQ(start.status, 2) << start.output.substr(0, 2000);
        EXPECT_NE(start.output.find(c.says), std::string::npos) << start.output.substr(0, 2000);
        fs::remove_all(copy);
    }
}

TEST(PlayerCommandLineTest, QuietKeepsWarningsAndDropsTheRest) {
    PlayerRun loud = Player("", "--headless --frames 30");
    PlayerRun quiet = Player("", "--headless --frames 30 --quiet");
    PlayerRun homeless = Player("-u HOME", "--headless --frames 30 --quiet");
    EXPECT_EQ(loud.status, 0) << loud.output;
    EXPECT_NE(loud.output.find("Loaded scene Intro"), std::string::npos) << loud.output;
    EXPECT_EQ(quiet.status, 0) << quiet.output;
    // Standard error is part of output, so this rules out stray messages there as well.
    EXPECT_EQ(quiet.output, "");
    // With nowhere to keep preferences the game still plays, and says what is lost.
    EXPECT_EQ(homeless.status, 0) << homeless.output;
    // This run is quiet too, which shows that --quiet lets warnings through.
    EXPECT_NE(homeless.output.find("warning: Neither HOME nor XDG_DATA_HOME"), std::string::npos)
        << homeless.output;
}

// The reason, in the game's one line; nothing from the display libraries the window tried.
TEST(PlayerCommandLineTest, NoDisplayIsOneLineOfTheGames) {
    PlayerRun run = Player("-u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR", "--frames 1");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output.rfind("owie-clinic: No display", 0), 0u) << run.output;
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
}

TEST(PlayerCommandLineTest, VersionAndHelpAnswerAndExit) {
    PlayerRun version = Player("", "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "owie-clinic " OWIE_PROJECT_VERSION "\n");
    PlayerRun help = Player("", "--help");
    EXPECT_EQ(help.status, 0);
    for (const char* line : {"--quiet", "--version", "Exit status: 0", "3 the"})
        EXPECT_NE(help.output.find(line), std::string::npos) << line;
}

}  // namespace

// A screenshot that cannot be written fails the run, after the others are taken; one the run
// never reaches is worth a warning, not a silent success.
TEST(PlayerCommandLineTest, ScreenshotsThatFailOrAreNeverTakenAreSaid) {
    fs::path dir = fs::temp_directory_path() / ("owie-shots-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Under the sanitizers the window's system libraries keep allocations to the end, which
    // the leak checker would report; leaks are the headless runs' business.
    const std::string env =
        "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0";
    const std::string good = (dir / "menu.png").string();
    PlayerRun failed = Player(env, "--prefs " + (dir / "p.json").string() +
                                       " --screenshot /nonexistent/x.png@0.2 --screenshot " +
                                       good + "@0.3");
    EXPECT_EQ(failed.status, 1) << failed.output;
    EXPECT_TRUE(fs::exists(good)) << failed.output;
    EXPECT_NE(failed.output.find("1 screenshot could not be written"), std::string::npos)
        << failed.output;

    PlayerRun late = Player(env, "--prefs " + (dir / "p.json").string() + " --frames 10 " +
                                     "--screenshot " + (dir / "late.png").string() + "@30");
    EXPECT_EQ(late.status, 0) << late.output;
    EXPECT_FALSE(fs::exists(dir / "late.png"));
    EXPECT_NE(late.output.find("warning: Screenshot " + (dir / "late.png").string() +
                               " not taken: the game stopped at second"),
              std::string::npos)
        << late.output;
    fs::remove_all(dir);
}
