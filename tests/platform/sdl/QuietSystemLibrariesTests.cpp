/*
 * Checks that QuietSystemLibraries keeps ALSA and Wayland messages off standard error when SDL
 * cannot use them. Each test sets up the environment for a failure, silences the libraries, and
 * only then captures standard error around the SDL calls.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/backend/sdl/QuietSystemLibraries.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace owie {
namespace {

// Everything written to standard error (by any library) while it lives.
class StderrCapture {
public:
    // Redirects descriptor 2 itself, so output from C libraries is caught too. The flush first
    // sends earlier text to the old target.
    explicit StderrCapture(const std::string& path) : path_(path) {
        std::fflush(stderr);
        saved_ = ::dup(2);
        FILE* file = std::fopen(path.c_str(), "w");
        ::dup2(::fileno(file), 2);
        // Descriptor 2 still refers to the open file, so only the extra handle goes away.
        std::fclose(file);
    }
    // Call once per capture: this restores the old standard error and closes the saved descriptor.
    std::string Finish() {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        std::ifstream in(path_);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::string path_;
    int saved_;
};

// A device name ALSA does not know makes it complain whether or not the machine has a card
// (SDL hands AUDIODEV to ALSA as the default device's name).
TEST(QuietSystemLibrariesTest, AlsaSaysNothingWhenADeviceCannotBeOpened) {
    test::ScratchDir dir;
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "owie-no-such-device", 1);
    QuietSystemLibraries();
    StderrCapture capture(dir / "stderr.txt");
    bool up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    SDL_AudioDeviceID device = up ? SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0) : 0;
    // Ends the capture before any skip or failure is reported.
    std::string printed = capture.Finish();
    if (!up) GTEST_SKIP() << "SDL has no ALSA here: " << SDL_GetError();
    // SDL returns 0 when no device could be opened.
    EXPECT_EQ(device, 0u);
    if (device) SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

TEST(QuietSystemLibrariesTest, WaylandSaysNothingWithoutARuntimeFolder) {
    test::ScratchDir dir;
    // Without these, the forced Wayland driver has no display to connect to.
    for (const char* name : {"XDG_RUNTIME_DIR", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DISPLAY"})
        unsetenv(name);
    setenv("SDL_VIDEODRIVER", "wayland", 1);
    QuietSystemLibraries();
    StderrCapture capture(dir / "stderr.txt");
    bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    std::string printed = capture.Finish();
    if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_FALSE(up);
    EXPECT_EQ(printed.find("XDG_RUNTIME_DIR"), std::string::npos) << printed;
}

}  // namespace
}  // namespace owie
