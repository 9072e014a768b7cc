/*
 * Runs the built soundsynth program through the shell, on recipes written to a temporary folder,
 * and checks its exit code, the WAV it leaves and what it prints to stderr.
 */
#include "platform/audio/wav/WavFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace owie {
namespace {

// The tool itself: a bad recipe fails the build step with the same message.
TEST(SoundSynthTool, ExitCodeAndMessage) {
    const auto dir = std::filesystem::temp_directory_path() / "owie_soundsynth_tool_test";
    std::filesystem::create_directories(dir);
    const auto write = [&](const char* name, const char* text) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the tool opens the file.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    const std::string good = write("good.json", R"({"layers": [{"wave": "sine", "length": 0.1}]})");
    const std::string bad = write("bad.json", R"({"layers": [{"wave": "sine", "gain": -1}]})");
    // The test doesn't create the out folder, so the tool has to.
    const std::string wav = (dir / "out" / "good.wav").string();
    const std::string log = (dir / "stderr.txt").string();
    const auto run = [&](const std::string& args) {
        // Each run overwrites the log, so a run's message must be read before the next run.
        const std::string command = std::string(OWIE_SOUNDSYNTH_EXE) + " " + args + " 2>" + log;
        return std::system(command.c_str());
    };

    EXPECT_EQ(run(good + " " + wav), 0);
    const auto clip = WavFile::Load(wav);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->DurationSeconds(), 0.15, 0.001);

    EXPECT_NE(run(bad + " " + (dir / "bad.wav").string()), 0);
    std::stringstream message;
    message << std::ifstream(log).rdbuf();
    EXPECT_NE(message.str().find("bad.json: layers[0].gain:"), std::string::npos) << message.str();
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.wav"));

    EXPECT_NE(run("only-one-argument"), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace owie
