// The monkey: random presses, drags, releases, back keys, pauses, resumes and quits fed to the
// real headless player, run after run on one preference file, from the normal start and in
// every scene of the build. A run fails on a crash, a hang, a non-zero exit or any warning or
// error line (a child can cause none of them). Everything follows from --seed, and a failing
// run prints the command that replays it alone.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so the player inherits
// the monkey's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A negative onlyRun plays all runs, an empty work directory is replaced by a temporary one named
// after the process id, and timeout is in real seconds for each player process.
struct Config {
    std::string player;
    std::string content = OWIE_CONTENT_DIR;
    std::string work;
    uint64_t seed = 1;
    long events = 10000;
    int eventsPerRun = 400;
    int onlyRun = -1;
    double timeout = 120;
};

// One run's events over about `eventsPerRun / 16` game seconds, in the 720 x 1280 reference
// space. Presses are followed by drags more often than not, and a pause by its resume.
Json MakeEvents(std::mt19937_64& rng, int count, bool endWithQuit) {
    Json events = Json::array();
    std::uniform_real_distribution<double> x(0, 720), y(0, 1280), gap(0.0, 0.12), unit(0, 1);
    double t = 0.2;
    // These two flags keep the stream plausible: a move or release comes only with the finger
    // down, a press only with it up, and a pause is answered by a resume before anything else.
    bool down = false, paused = false;
    for (int i = 0; i < count; ++i) {
        t += gap(rng);
        // With the finger down, r gives 55% moves, 30% releases, 8% back keys and 7% pauses. With
        // it up, 80% are presses, 13% back keys and 7% pauses. A value of 0.82 is thus a release
        // in the first case and a back key in the second.
        double r = unit(rng);
        Json e = {{"t", t}};
        if (paused) {
            e["type"] = "resume";
            paused = false;
        } else if (down && r < 0.55) {
            e["type"] = "move";
            e["x"] = x(rng);
            e["y"] = y(rng);
        } else if (down && r < 0.85) {
            e["type"] = "release";
            down = false;
        } else if (r < 0.80) {
            e["type"] = "press";
            e["x"] = x(rng);
            e["y"] = y(rng);
            down = true;
        } else if (r < 0.93) {
            e["type"] = "back";
        } else {
            e["type"] = "pause";
            paused = true;
        }
        events.push_back(e);
    }
    // Half a second later, so the last random event has time to take effect before the quit.
    if (endWithQuit) events.push_back({{"t", t + 0.5}, {"type", "quit"}});
    return events;
}

struct Outcome {
    bool ok = true;
    std::string why;
    std::string output;
};

Outcome RunPlayer(const Config& config, const std::vector<std::string>& args) {
    const std::string log = config.work + "/player.log";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Truncating the log on each start keeps an earlier run's warnings from being blamed on this
    // one.
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the line above: standard error is made a copy of standard output, which by then
    // points at the log.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    std::vector<std::string> all = {config.player};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings held by all, so that vector must stay unchanged until the
    // player has been started.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Outcome out;
    if (posix_spawn(&pid, config.player.c_str(), &files, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&files);
        return {false, "cannot start " + config.player, ""};
    }
    posix_spawn_file_actions_destroy(&files);
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(config.timeout);
    int status = 0;
    // With WNOHANG, waitpid returns 0 as long as the player is running, which leaves room to check
    // the time between polls.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > giveUp) {
            kill(pid, SIGKILL);
            // Collects the killed process, so it does not stay behind as a zombie.
            waitpid(pid, &status, 0);
            out = {false, "hang: no exit after " + std::to_string(config.timeout) + " s", ""};
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Read after a hang as well, so the report shows how far the player came.
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    out.output = text.str();
    if (!out.ok) return out;
    // Tested before the exit status, which has a meaning only for a process that ended by itself.
    if (WIFSIGNALED(status))
        return {false, "killed by signal " + std::to_string(WTERMSIG(status)), out.output};
    if (WEXITSTATUS(status) != 0)
        return {false, "exit status " + std::to_string(WEXITSTATUS(status)), out.output};
    // A player can log a problem and still exit with 0, so its text is searched too.
    for (const char* bad :
         {"warning: ", "error: ", "runtime error", "Sanitizer", "LeakSanitizer"}) {
        if (out.output.find(bad) != std::string::npos)
            return {false, std::string("output has \"") + bad + "\"", out.output};
    }
    return out;
}

int Usage() {
    std::cerr << "usage: owie-monkey --player PATH [--events N] [--seed N] [--per-run N]\n"
                 "                    [--only-run I] [--work DIR] [--content DIR] [--timeout S]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Config config;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) std::exit(Usage());
            return argv[++i];
        };
        if (a == "--player")
            config.player = next();
        else if (a == "--events")
            config.events = std::stol(next());
        else if (a == "--seed")
            config.seed = std::stoull(next());
        else if (a == "--per-run")
            config.eventsPerRun = std::stoi(next());
        else if (a == "--only-run")
            config.onlyRun = std::stoi(next());
        else if (a == "--work")
            config.work = next();
        else if (a == "--content")
            config.content = next();
        else if (a == "--timeout")
            config.timeout = std::stod(next());
        else
            return Usage();
    }
    if (config.player.empty() || config.eventsPerRun <= 0) return Usage();
    if (config.work.empty()) {
        config.work =
            (fs::temp_directory_path() / ("owie-monkey-" + std::to_string(getpid()))).string();
    }
    fs::create_directories(config.work);
    const std::string prefs = config.work + "/preferences.json";
    const std::string input = config.work + "/input.json";

    std::vector<std::string> scenes = {""};  // "" is the normal start
    std::ifstream buildFile(config.content + "/scenes/build.json");
    // Exceptions are off, so a missing or malformed file yields a discarded value, which the
    // object test below turns away. The last argument permits comments in the JSON.
    Json build = Json::parse(buildFile, nullptr, false, true);
    if (!build.is_object() || !build.contains("scenes")) {
        std::cerr << "monkey: cannot read " << config.content << "/scenes/build.json\n";
        return 2;
    }
    for (const auto& s : build["scenes"]) scenes.push_back(s.get<std::string>());

    // Rounds up, as each run plays a full eventsPerRun: 10000 events at 400 make 25 runs, 10001
    // make 26.
    long runs = (config.events + config.eventsPerRun - 1) / config.eventsPerRun;
    long played = 0;
    for (long run = 0; run < runs; ++run) {
        if (config.onlyRun >= 0 && run != config.onlyRun) continue;
        // Each run its own stream, so one run replays alone from the seed and its number.
        std::mt19937_64 rng(config.seed * 1000003u + static_cast<uint64_t>(run));
        // Runs take the scenes in turn. With four scenes in the build the list has five entries,
        // so runs 0, 5 and 10 use the normal start.
        const std::string& scene = scenes[static_cast<size_t>(run) % scenes.size()];
        // The quit, the events, the player's seed and the patient are drawn in this order from one
        // stream; changing the order changes what a seed replays.
        bool quits = rng() % 2 == 0;
        Json events = MakeEvents(rng, config.eventsPerRun, quits);
        std::ofstream(input) << events.dump() << "\n";
        // Sets the length of the run at 60 frames per second plus 120 spare frames: a last event
        // at 24.5 s gives 1470 + 120 = 1590.
        double last = events.back()["t"].get<double>();
        std::vector<std::string> args = {"--headless",
                                         "--seed",
                                         std::to_string(rng() % 100000),
                                         "--prefs",
                                         prefs,
                                         "--input",
                                         input,
                                         "--content",
                                         config.content,
                                         "--now",
                                         "2026-12-24T08:30:00",
                                         "--frames",
                                         std::to_string(static_cast<long>(last * 60) + 120)};
        if (!scene.empty()) {
            args.insert(args.end(), {"--scene", scene});
            if (scene == "Level") args.insert(args.end(), {"--patient", std::to_string(rng() % 4)});
        }
        Outcome out = RunPlayer(config, args);
        played += config.eventsPerRun;
        // The first failure ends the whole session and leaves the work directory in place, so the
        // input file named in the message can still be used.
        if (!out.ok) {
            std::cerr << "monkey: run " << run << " (" << (scene.empty() ? "normal start" : scene)
                      << ") failed: " << out.why << "\n--- player output ---\n"
                      << out.output << "--- replay with ---\n"
                      << argv[0] << " --player " << config.player << " --seed " << config.seed
                      << " --events " << config.events << " --per-run " << config.eventsPerRun
                      << " --only-run " << run << "\n(events kept in " << input << ")\n";
            return 1;
        }
    }
    // The list's first entry is the normal start, hence the - 1.
    std::cout << "monkey: " << played << " events in " << (config.onlyRun >= 0 ? 1 : runs)
              << " runs over " << scenes.size() - 1 << " scenes and the normal start, seed "
              << config.seed << ": no crash, hang, sanitizer report or warning\n";
    fs::remove_all(config.work);
    return 0;
}
