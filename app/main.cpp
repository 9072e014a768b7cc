#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Player.h"
#include "platform/core/Application.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    owie::Options options;
    std::string error;
    if (!owie::ParseOptions(args, options, &error)) {
        std::cerr << "owie-clinic: " << error << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << owie::UsageText();
        return 0;
    }
    if (options.checkDirectory) return owie::RunSceneCheck(options);
    if (options.headless && !options.screenshots.empty()) {
        std::cerr << "owie-clinic: --screenshot needs the window (leave out --headless)\n";
        return 2;
    }
    owie::Application::QuitOnTerminationSignals();
    owie::Player player;
    if (!player.Start(options, &error)) {
        std::cerr << "owie-clinic: " << error << "\n";
        return 2;
    }
    return player.Run();
}
