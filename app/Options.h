#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace owie {

// The player's command line.
struct Options {
    bool headless = false;
    int frames = -1;  // -1: until the game quits (headless: a default length)
    std::optional<uint64_t> seed;
    std::string prefsPath;
    std::string scene;
    std::optional<int> patient;
    std::string inputFile;
    std::string dumpFile;
    std::vector<std::string> screenshots;
    bool autoplay = false;
    std::optional<std::string> checkDirectory;  // "" means the content's scenes
    // With --check of the game's own scenes: where to note the content that passed.
    std::string checkStamp;
    std::string now;
    std::string culture;
    std::string contentDir;
    bool fullScreen = false;
    // The window's size in pixels (--window WxH); 0 x 0: the remembered or the fitted one.
    int windowWidth = 0, windowHeight = 0;
    // Timing figures (first drawn frame of each scene, frame times, memory) written at exit.
    std::string statsFile;
    bool help = false;
    bool version = false;
    // Warnings and errors only.
    bool quiet = false;
};

// The player's exit codes.
enum ExitCode : int {
    kExitOk = 0,
    // Something failed at exit (preferences, dump, figures), or the checker found problems.
    kExitFailure = 1,
    // A wrong option, or the game could not start.
    kExitBadStart = 2,
    // The bot left a tool unfinished.
    kExitBotFailed = 3,
};

// Returns false with a message for the user when the command line is wrong.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string* error);
std::string UsageText();
std::string VersionText();

}  // namespace owie
