#include <gtest/gtest.h>

#include "tests/e2e/HeadlessGame.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "app/Player.h"
#include "game/BonePuzzleGame/BonePuzzleManager.h"
#include "game/GameTypes.h"
#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/Level/EasyTouch.h"
#include "game/Scripts/Level/HoldItemOverItem.h"
#include "game/Scripts/Level/ItemDragScript.h"
#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "game/SewingWoundGame/NeedleControls.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleEffect.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/scene/SceneManager.h"
#include "app/bot/Bot.h"

namespace game {
namespace {

namespace fs = std::filesystem;

struct Run {
    int patient;
    uint64_t seed;
    // Played with easy touch on: taps only.
    bool easy = false;
};

// What the treatment looked like from outside, frame by frame.
struct Watch {
    std::map<int, int> completingFrames;  // phase -> frames in which its last task came in
    std::map<int, int> bigParticlesThen;  // phase -> "BigParticle" plays in that frame
    std::map<int, bool> starsThen;        // phase -> success particles playing after it
    int heldSadFrames = 0;
    int heldNotSadFrames = 0;
    std::map<int, bool> arrowPulsed;  // phase -> the next-phase arrow moved once it was done
    std::string firstFace;            // the patient's look when the treatment starts
    std::string photo;                // the picture in the ending photo, while it was shown
};

// The real game, headless, from the start screen: the sound manager and the global state live,
// then the chosen patient's treatment, played to the end by the bot.
class LevelBotTest : public ::testing::TestWithParam<Run> {
protected:
    void SetUp() override {
        prefs = fs::temp_directory_path() / ("owie-level-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(GetParam().patient) + ".json");
        fs::remove(prefs);
        ASSERT_EQ(test::StartAtMainMenu(player, prefs.string()), "");
        EasyTouch::Set(GetParam().easy);
    }
    void TearDown() override { fs::remove(prefs); }

    // Loads the treatment for the patient and lets the bot play it; returns what was seen.
    // `everyFrame` runs after each frame, to make trouble.
    Watch Play(owie::Bot& bot, const std::function<void(int)>& everyFrame = {}) {
        GlobalVariables::selectedCharacterIndex = GetParam().patient;
        owie::Random::Seed(GetParam().seed);
        std::string error;
        EXPECT_TRUE(owie::SceneManager::Get().LoadNow("Level", &error)) << error;
        int input = player.GetRuntime().AddInput([&] { bot.Step(); });
        Watch w;
        std::vector<int> before;
        int plays = 0;
        auto* big = SoundManager::Instance()->bigParticle.Get();
        for (int frame = 0; frame < 60 * 300 && !bot.Finished(); ++frame) {
            player.Frame();
            if (everyFrame) everyFrame(frame);
            LevelManager* level = LevelManager::levelManager.Get();
            if (!level) continue;
            const auto& done = level->phaseQuestsCompleted;
            int nowPlays = big->PlayCount();
            for (size_t p = 0; p < done.size() && p < before.size(); ++p) {
                if (done[p] != before[p] && done[p] == level->phaseQuests[p]) {
                    int phase = static_cast<int>(p);
                    ++w.completingFrames[phase];
                    w.bigParticlesThen[phase] = nowPlays - plays;
                    w.starsThen[phase] =
                        level->successParticleHolder->GetComponent<owie::ParticleEffect>()
                            ->IsPlaying();
                }
            }
            before.assign(done.begin(), done.end());
            plays = nowPlays;
            CountFaces(*level, w);
            WatchTheWayOn(*level, w);
        }
        player.GetRuntime().RemoveInput(input);
        return w;
    }

    static void WatchTheWayOn(LevelManager& level, Watch& w) {
        if (w.firstFace.empty() && level.characterAnimator)
            w.firstFace = level.characterAnimator->CurrentStateName(0);
        int phase = level.currentPhase;
        auto* arrow = level.nextPhaseButton->GetComponent<owie::Animator>();
        if (level.PhaseCelebrated(phase) && arrow->IsInState("Pulse")) w.arrowPulsed[phase] = true;
        owie::SceneObject* photo =
            level.photoImageHolder ? &level.photoImageHolder->Object() : nullptr;
        if (photo && photo->ActiveInHierarchy()) w.photo = level.photoImageHolder->sprite.name;
    }

    // While a tool that hurts is held in front of the patient, the face is sad.
    static void CountFaces(LevelManager& level, Watch& w) {
        if (!level.characterAnimator || !level.characterAnimator->Object().ActiveInHierarchy())
            return;
        for (int i = 0; i < level.innerItemsHolder->ChildCount(); ++i) {
            owie::SceneObject* o = level.innerItemsHolder->Child(i);
            auto* tool = o->GetComponent<HoldItemOverItem>();
            auto* drag = o->GetComponent<ItemDragScript>();
            if (!tool || !drag || !tool->thisItemMakesCharacterSad || !drag->isHoldingItem)
                continue;
            bool sad = level.characterAnimator->CurrentStateName(0) == "Sad";
            ++(sad ? w.heldSadFrames : w.heldNotSadFrames);
        }
    }

    fs::path prefs;
    owie::Player player;
};

TEST_P(LevelBotTest, BotFinishesEveryToolAndEachPhaseCelebratesOnce) {
    owie::LogCapture log;
    owie::Bot bot(GetParam().seed);
    Watch w = Play(bot);
    ASSERT_TRUE(bot.Finished()) << log.Dump();
    EXPECT_TRUE(bot.Succeeded());
    LevelManager* level = LevelManager::levelManager.Get();
    ASSERT_NE(level, nullptr);
    // With easy touch the whole treatment was taps: no finger ever moved while down (the
    // dragging bot moves it all the time).
    EXPECT_EQ(bot.EasyTouch(), GetParam().easy);
    EXPECT_EQ(bot.MovesWhileDown() == 0, GetParam().easy) << bot.MovesWhileDown();
    for (const auto& line : bot.Lines()) EXPECT_FALSE(line.starts_with("gave up")) << line;

    // Every tool of every phase was finished, and each raised its own phase's counter once.
    std::map<int, int> finishedByPhase;
    // The mini-games count their tool's task themselves, exactly once like every other tool.
    std::map<std::string, int> gamesPlayed;
    for (const auto& r : bot.Results()) {
        EXPECT_TRUE(r.finished) << r.name;
        EXPECT_GT(r.spots, 0) << r.name;
        EXPECT_EQ(r.counted, 1) << r.name;
        if (r.finished) ++finishedByPhase[r.phase];
    }
    for (const auto& line : bot.Lines()) {
        for (const char* game : {"plays the bone puzzle", "stitches"}) {
            if (line.starts_with(game)) ++gamesPlayed[game];
        }
    }
    EXPECT_EQ(gamesPlayed["plays the bone puzzle"], 1);
    EXPECT_EQ(gamesPlayed["stitches"], 1);
    // Both games were won by play: every piece fitted, every thread stitched.
    BonePuzzleManager* bones = BonePuzzleManager::bonePuzzleManager.Get();
    ASSERT_NE(bones, nullptr);
    EXPECT_EQ(BonePuzzleManager::points, bones->maxPoints);
    EXPECT_TRUE(bones->CompletionStarted());
    NeedleControls* needle = NeedleControls::needleControls.Get();
    ASSERT_NE(needle, nullptr);
    EXPECT_EQ(needle->threadsPatched, static_cast<int32_t>(needle->threads.size()));
    ASSERT_EQ(bot.PhaseCounters().size(), 3u);
    for (int p = 0; p < 3; ++p) {
        size_t at = static_cast<size_t>(p);
        EXPECT_EQ(level->phaseQuestsCompleted[at], level->phaseQuests[at]) << "phase " << p;
        EXPECT_EQ(finishedByPhase[p], level->phaseQuests[at]) << "phase " << p;
        // The counter of a phase stood still once the bot had left it.
        EXPECT_EQ(bot.PhaseCounters()[at][at], level->phaseQuests[at]) << "phase " << p;
        EXPECT_EQ(w.completingFrames[p], 1) << "phase " << p;
        EXPECT_EQ(w.bigParticlesThen[p], 1) << "phase " << p;
        EXPECT_TRUE(w.starsThen[p]) << "phase " << p;
    }
    EXPECT_GT(w.heldSadFrames, 0);
    EXPECT_EQ(w.heldNotSadFrames, 0);
    // From hurt to happy; the way on moves once a phase is done; the ending is the photo of
    // the healed patient, and then the way out to the next patient moves.
    EXPECT_EQ(w.firstFace, "Sad");
    EXPECT_EQ(level->characterAnimator->CurrentStateName(0), "Happy");
    EXPECT_TRUE(w.arrowPulsed[0]);
    EXPECT_TRUE(w.arrowPulsed[1]);
    EXPECT_EQ(w.photo, "Patient" + std::to_string(GetParam().patient) + "Happy");
    EXPECT_TRUE(level->cameraPhaseButton->GetComponent<owie::Animator>()->IsInState("Pulse"));
    EXPECT_TRUE(level->TreatmentFinished());
    EXPECT_EQ(log.Count(owie::LogLevel::Warning), 0) << log.Dump();
    EXPECT_EQ(log.Count(owie::LogLevel::Error), 0) << log.Dump();
}

// The same game, with things going wrong under the bot.
class LevelBotTroubleTest : public LevelBotTest {};

// A tool that can never finish is given up on once: its turn ends, the report names it, and
// every other tool is still played to the end.
TEST_P(LevelBotTroubleTest, GiveUpEndsOneToolsTurnAndTheRunGoesOn) {
    owie::LogCapture log;
    owie::Bot bot(GetParam().seed);
    bool broken = false;
    Play(bot, [&](int) {
        if (broken || !LevelManager::levelManager) return;
        owie::SceneObject* tray = LevelManager::levelManager->innerItemsHolder.Get();
        // The tweezers lose their grip on glass: no work is ever done.
        auto* tweezers = tray->FindChild("Item0")->GetComponent<HoldItemOverItem>();
        tweezers->itemsProgressSpeed = 0;
        broken = true;
    });
    ASSERT_TRUE(bot.Finished());
    EXPECT_FALSE(bot.Succeeded());
    int gaveUp = 0;
    for (const auto& line : bot.Lines()) gaveUp += line.starts_with("gave up") ? 1 : 0;
    EXPECT_EQ(gaveUp, 1);
    std::map<std::string, bool> finished;
    for (const auto& r : bot.Results()) finished[r.name] = r.finished;
    ASSERT_TRUE(finished.contains("Item0"));
    EXPECT_FALSE(finished["Item0"]);
    EXPECT_GE(finished.size(), 15u);
    for (const auto& [name, done] : finished) {
        if (name == "Item0") continue;
        EXPECT_TRUE(done) << name;
    }
    // Every phase was still reached.
    EXPECT_EQ(bot.PhaseCounters().size(), 3u);
}

// The game loses focus while the bot drags a tool: the tool goes home, the bot takes it again
// and every tool still finishes.
TEST_P(LevelBotTroubleTest, FocusLossMidDragIsFollowedByANewGrab) {
    owie::LogCapture log;
    owie::Bot bot(GetParam().seed);
    int losses = 0;
    int heldFrames = 0;
    int resumeAt = -1;
    Play(bot, [&](int frame) {
        if (frame == resumeAt) player.GetWorld().NotifyPause(false);
        LevelManager* level = LevelManager::levelManager.Get();
        if (!level || losses >= 3 || resumeAt > frame) return;
        bool held = false;
        for (int i = 0; i < level->innerItemsHolder->ChildCount(); ++i) {
            auto* drag = level->innerItemsHolder->Child(i)->GetComponent<ItemDragScript>();
            held = held || (drag && drag->isHoldingItem);
        }
        heldFrames = held ? heldFrames + 1 : 0;
        // Well into a drag, not at its start.
        if (heldFrames == 12) {
            player.GetWorld().NotifyPause(true);
            resumeAt = frame + 5;
            ++losses;
        }
    });
    ASSERT_EQ(losses, 3);
    ASSERT_TRUE(bot.Finished()) << log.Dump();
    EXPECT_TRUE(bot.Succeeded());
    int regrabs = 0;
    for (const auto& line : bot.Lines()) regrabs += line.starts_with("lost hold of") ? 1 : 0;
    EXPECT_GE(regrabs, 1);
    for (const auto& r : bot.Results()) EXPECT_TRUE(r.finished) << r.name;
}

INSTANTIATE_TEST_SUITE_P(OnePatient, LevelBotTroubleTest, ::testing::Values(Run{2, 9}),
                         [](const ::testing::TestParamInfo<Run>& param) {
                             return "Patient" + std::to_string(param.param.patient);
                         });

std::vector<Run> Runs() {
    std::vector<Run> runs;
    for (int p = 0; p < 8; ++p) {
        for (uint64_t seed : {3u, 11u}) runs.push_back({p, seed + static_cast<uint64_t>(p)});
        runs.push_back({p, 5u + static_cast<uint64_t>(p), true});
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(EveryPatient, LevelBotTest, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<Run>& param) {
                             return "Patient" + std::to_string(param.param.patient) + "Seed" +
                                    std::to_string(param.param.seed) +
                                    (param.param.easy ? "EasyTouch" : "");
                         });

}  // namespace
}  // namespace game
