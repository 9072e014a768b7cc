/*
 * Checks audio clips that a maker function generates on demand: finding a name makes nothing, and
 * the first use of a clip makes it once and keeps the result, even a failed one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace owie {
namespace {

class MadeClips : public ::testing::Test {
protected:
    void SetUp() override {
        // No file can be found here, so a clip that turns up must come from the maker.
        AudioClip::SetDirectory("/nonexistent");
        AudioClip::SetMaker({"Beep", "Broken"}, [this](const std::string& name) {
            ++made[name];
            if (name == "Broken") return std::optional<WavFile>();
            // Half a second at 1 kHz.
            return std::optional<WavFile>(WavFile(1000, 1, std::vector<float>(500, 0.25f)));
        });
    }
    // The maker is held statically and captures this fixture, so it must go before the fixture
    // does.
    void TearDown() override { AudioClip::SetMaker({}, nullptr); }
    std::map<std::string, int> made;
};

TEST_F(MadeClips, OnlyKnownNamesAreFoundAndEachIsMadeOnceWhenFirstNeeded) {
    EXPECT_EQ(AudioClip::Find("Other"), nullptr);
    auto beep = AudioClip::Find("Beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(made["Beep"], 0);
    EXPECT_DOUBLE_EQ(beep->Duration(), 0.5);
    auto samples = beep->Samples();
    ASSERT_NE(samples, nullptr);
    EXPECT_EQ(samples->FrameCount(), 500u);
    EXPECT_EQ(beep->Samples(), samples);
    EXPECT_EQ(made["Beep"], 1);
}

TEST_F(MadeClips, AClipThatCannotBeMadeIsSilentSaysSoOnceAndIsNotTriedAgain) {
    LogCapture log;
    auto broken = AudioClip::Find("Broken");
    ASSERT_NE(broken, nullptr);
    // Asking for the duration already tries to make the clip; the call to Samples below must not
    // try again.
    EXPECT_EQ(broken->Duration(), 0);
    EXPECT_EQ(broken->Samples(), nullptr);
    EXPECT_EQ(made["Broken"], 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Broken"));
}

TEST_F(MadeClips, WithoutAMakerClipsComeFromFilesAgain) {
    // Without a function the listed name counts for nothing.
    AudioClip::SetMaker({"Beep"}, nullptr);
    EXPECT_EQ(AudioClip::Find("Beep"), nullptr);
}

}  // namespace
}  // namespace owie
