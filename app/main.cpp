#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Player.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"

// Builds with the address sanitizer take everything down at exit, so that its leak check sees
// all of it.
#if defined(__SANITIZE_ADDRESS__)
#define OWIE_TEAR_DOWN_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OWIE_TEAR_DOWN_AT_EXIT 1
#endif
#endif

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
    if (options.quiet) owie::Log::SetStderrLevel(owie::LogLevel::Warning);
    if (options.checkDirectory) return owie::RunSceneCheck(options);
    if (options.headless && !options.screenshots.empty()) {
        std::cerr << "owie-clinic: --screenshot needs the window (leave out --headless)\n";
        return owie::kExitBadStart;
    }
    owie::Application::QuitOnTerminationSignals();
    owie::Player player;
    if (!player.Start(options, &error)) {
        std::cerr << "owie-clinic: " << error << "\n";
        return owie::kExitBadStart;
    }
    int code = player.Run();
#ifndef OWIE_TEAR_DOWN_AT_EXIT
    // What must last is written by now (the preferences, the window's place, --stats and
    // --dump); the world, the window and the sound device go with the process, sooner than
    // taking each down would.
    std::cout.flush();
    std::_Exit(code);
#endif
    return code;
}
