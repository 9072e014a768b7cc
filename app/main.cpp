/*
 * Turns the command line into one run and its exit code. Requests that need no Player (help,
 * version, scene check) return early; otherwise a Player is started and its Run supplies the code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Player.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    owie::Options options;
    std::string error;
    if (!owie::ParseOptions(args, options, &error)) {
        std::cerr << "owie-clinic: " << error << "\n";
        return owie::kExitBadStart;
    }
    if (options.help) {
        std::cout << owie::UsageText();
        return owie::kExitOk;
    }
    if (options.version) {
        std::cout << owie::VersionText();
        return owie::kExitOk;
    }
    // Set ahead of the scene check, so --quiet applies there too.
    if (options.quiet) owie::Log::SetStderrLevel(owie::LogLevel::Warning);
    if (options.checkDirectory) return owie::RunSceneCheck(options);
    if (options.headless && !options.screenshots.empty()) {
        std::cerr << "owie-clinic: --screenshot needs the window (leave out --headless)\n";
        return owie::kExitBadStart;
    }
    // Comes before Start, so the start-up is covered as well as the frame loop.
    owie::Application::QuitOnTerminationSignals();
    owie::Player player;
    if (!player.Start(options, &error)) {
        std::cerr << "owie-clinic: " << error << "\n";
        return owie::kExitBadStart;
    }
    return player.Run();
}
