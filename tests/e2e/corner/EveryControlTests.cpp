#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Player.h"
#include "game/BonePuzzleGame/BonePartScript.h"
#include "game/GameTypes.h"
#include "game/Scripts/Level/HoldItemOverItem.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "game/SewingWoundGame/NeedleControls.h"
#include "platform/ads/AdsSdk.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/render/RenderListBuilder.h"
#include "platform/core/Application.h"
#include "platform/core/Camera.h"
#include "platform/core/PointerDispatch.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ParentalGate.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using owie::SceneObject;
using owie::Vec2;

// What a child can see and hear in a stretch of frames: the picture of each frame (what the
// frame draws), the sounds started other than the buttons' own click, and the scene.
struct Seen {
    std::vector<std::string> pictures;
    std::vector<int> sounds;
    std::vector<std::string> scenes;
    bool operator==(const Seen&) const = default;
};

struct Control {
    std::string path;
    Vec2 at;
};

// Every tappable control of a screen, each tapped in a run of its own, against a twin run in
// which nothing is tapped: the same seed, clock, preferences and frames, so whatever differs
// after the tap is the tap's answer. The click every button makes does not count as one: a
// click and nothing else is a dead end for a child.
class EveryControlTest : public ::testing::Test {
protected:
    using Reach = std::function<void()>;

    void SetUp() override {
        prefs = fs::temp_directory_path() /
                ("owie-taps-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
    }
    void TearDown() override {
        if (player) player->Finish(nullptr);
        player.reset();
        owie::Application::SetUrlOpener(nullptr);
        owie::ads::AdsSdk::Install(nullptr);
        fs::remove(prefs);
    }

    // A fresh game on `stored` preferences, then `reach` gets it to the screen.
    void Fresh(const std::string& stored, const Reach& reach) {
        if (player) player->Finish(nullptr);
        player.reset();
        fs::remove(prefs);
        if (!stored.empty()) std::ofstream(prefs) << stored;
        ResetGameState();
        // A new provider too: the ads' pacing and pictures must start alike in every run.
        owie::ads::AdsSdk::Install(nullptr);
        owie::Screen::SetSize(720, 1280, 320);
        owie::Options o;
        o.headless = true;
        o.prefsPath = prefs.string();
        o.seed = 11;
        o.now = "2026-03-15T10:00:00";
        o.culture = "invariant";
        player = std::make_unique<owie::Player>();
        std::string error;
        ASSERT_TRUE(player->Start(o, &error)) << error;
        owie::Application::SetUrlOpener([](const std::string&) { return true; });
        WaitForScene("MainScene");
        Frames(90);
        // A touch on nothing first: a screen reached without a tap starts its idle timers
        // from a touch all the same.
        if (Vec2 p; Neutral(p)) TapAt(p, 12);
        reach();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) player->Frame();
    }
    std::string Scene() const { return owie::SceneManager::Get().ActiveScene().name; }
    void WaitForScene(const std::string& scene) {
        for (int i = 0; i < 900 && Scene() != scene; ++i) Frames(1);
        ASSERT_EQ(Scene(), scene);
    }
    SceneObject* Find(const std::string& path) { return player->GetWorld().Find(path); }
    Vec2 ScreenOf(const SceneObject* o) {
        owie::Vec3 s = owie::Camera::Main()->WorldToScreenPoint(o->Position());
        return {s.x, s.y};
    }
    void TapAt(Vec2 at, int framesAfter = 12) {
        double t = owie::Time::RealTime();
        player->Script().Add({t, "press", at, true, true});
        player->Script().Add({t + 0.1, "release", at, true, true});
        Frames(framesAfter);
    }
    void Tap(const std::string& path, int framesAfter = 12) {
        SceneObject* o = Find(path);
        ASSERT_TRUE(o) << "no " << path;
        TapAt(ScreenOf(o), framesAfter);
    }
    void AnswerGate() {
        auto* gate = Find("ParentalGate")->GetComponent<owie::ParentalGate>();
        for (int d : gate->Answer()) Tap("ParentalGate/Card/Keys/Key" + std::to_string(d), 6);
    }
    void OpenPopup(const std::string& path) {
        size_t slash = path.rfind('/');
        SceneObject* popup = Find(path.substr(0, slash))->FindChild(path.substr(slash + 1));
        ASSERT_TRUE(popup) << path;
        Find("Canvas")->GetComponent<MenuManager>()->ShowPopUpMenu(popup);
        Frames(80);
    }
    void ToLevel() {
        Tap("Canvas/PlayButton");
        WaitForScene("CharacterSelect");
        Frames(80);
        Tap("Canvas/Patients/Content/Character0");
        WaitForScene("Level");
        Frames(80);
    }

    // The object that a press at `p` reaches first among those that take presses.
    static bool Takes(const SceneObject* o) {
        // A button shown as off (faded, not interactable) is not offered to the finger.
        if (auto* b = o->GetComponent<owie::Button>(); b && b->IsActiveAndEnabled())
            return b->IsInteractable();
        for (const auto& c : o->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (dynamic_cast<HoldItemOverItem*>(c.get()) || dynamic_cast<NeedleControls*>(c.get()))
                return true;
            if (auto* piece = dynamic_cast<BonePartScript*>(c.get()); piece && piece->part)
                return true;
        }
        return false;
    }
    SceneObject* TakerAt(Vec2 p) {
        for (SceneObject* o = owie::PointerDispatch::HitAt(p); o; o = o->Parent()) {
            if (Takes(o)) return o;
        }
        return nullptr;
    }
    bool Neutral(Vec2& p) {
        for (float y = 40; y < 1280; y += 80) {
            for (float x = 20; x < 720; x += 80) {
                if (!owie::PointerDispatch::HitAt({x, y})) {
                    p = {x, y};
                    return true;
                }
            }
        }
        return false;
    }

    // Every control a finger can reach now, each with a point where a press reaches it.
    std::vector<Control> Controls() {
        owie::UiSystem::Layout(player->GetWorld());
        std::vector<Control> found;
        std::vector<SceneObject*> open;
        for (const auto& root : player->GetWorld().Roots()) open.push_back(root.get());
        while (!open.empty()) {
            SceneObject* o = open.back();
            open.pop_back();
            if (!o->ActiveInHierarchy()) continue;
            for (int i = 0; i < o->ChildCount(); ++i) open.push_back(o->Child(i));
            if (!Takes(o)) continue;
            auto* rect = o->GetComponent<owie::RectTransform>();
            owie::Rect r = rect ? rect->LocalRect() : owie::Rect{{-10, -10}, {10, 10}};
            // The middle first, then a grid over the part of the rectangle on screen (a shade
            // beside its card); a panel as big as the screen is tapped off its middle, where
            // its needle waits.
            bool screenSized = r.Size().x >= 700 && r.Size().y >= 1200;
            std::vector<Vec2> corners;
            for (Vec2 c : {r.min, r.max}) {
                owie::Vec3 s = owie::Camera::Main()->WorldToScreenPoint(
                    o->LocalToWorld().Apply({c.x, c.y, 0}));
                corners.push_back({s.x, s.y});
            }
            owie::Rect shown = owie::Intersection(owie::Bounds(corners), {{0, 0}, {720, 1280}});
            for (int k = screenSized ? 1 : 0; k < 26; ++k) {
                float fx = k == 0 ? 0.5f : 0.1f + 0.2f * static_cast<float>((k - 1) % 5);
                float fy = k == 0 ? 0.5f : 0.1f + 0.2f * static_cast<float>((k - 1) / 5);
                Vec2 p{shown.min.x + (shown.max.x - shown.min.x) * fx,
                       shown.min.y + (shown.max.y - shown.min.y) * fy};
                if (shown.max.x <= shown.min.x || shown.max.y <= shown.min.y) continue;
                if (TakerAt(p) == o) {
                    found.push_back({o->Path(), p});
                    break;
                }
            }
        }
        return found;
    }

    std::string Picture() {
        owie::UiSystem::Layout(player->GetWorld());
        owie::RenderList list;
        owie::RenderListBuilder::Build(player->GetWorld(), list);
        std::ostringstream out;
        auto q = [&out](float v) { out << std::lround(v * 2) << ' '; };
        for (const auto& item : list.items) {
            if (const auto* quad = std::get_if<owie::RenderQuad>(&item)) {
                out << quad->sprite << ' ';
                for (const auto& v : quad->vertices) q(v.position.x), q(v.position.y);
                q(quad->color.r * 100), q(quad->color.g * 100), q(quad->color.b * 100),
                    q(quad->color.a * 100);
            } else if (const auto* text = std::get_if<owie::RenderText>(&item)) {
                for (const auto& run : text->runs) out << run.text;
                q(text->box.min.x), q(text->box.min.y), q(text->color.a * 100);
            }
            out << '\n';
        }
        return out.str();
    }
    int SoundsStarted() {
        SoundManager* sound = SoundManager::Instance();
        if (!sound) return 0;
        int plays = 0;
        SceneObject& holder = sound->Object();
        for (int i = 0; i < holder.ChildCount(); ++i) {
            auto* source = holder.Child(i)->GetComponent<owie::AudioSource>();
            if (source && source != sound->buttonClick.Get()) plays += source->PlayCount();
        }
        return plays;
    }
    // A second and a half, from the moment the finger has lifted.
    Seen Watch() {
        Seen seen;
        Frames(8);
        for (int i = 0; i < 12; ++i) {
            Frames(7);
            seen.pictures.push_back(Picture());
            seen.sounds.push_back(SoundsStarted());
            seen.scenes.push_back(Scene());
        }
        return seen;
    }
    void Still() {
        double t = owie::Time::RealTime();
        while (owie::Time::RealTime() < t + 0.1 - 1e-9) Frames(1);
    }

    // Taps each control of the screen `reach` leads to; returns the ones whose tap changed
    // nothing seen or heard.
    std::vector<std::string> DeadControls(const std::string& stored, const Reach& reach,
                                          size_t atLeast) {
        Fresh(stored, reach);
        std::vector<Control> controls = Controls();
        EXPECT_GE(controls.size(), atLeast);
        std::cout << Scene() << ": " << controls.size() << " controls tapped\n";
        if (std::getenv("OWIE_TAPS_LIST")) {
            for (const Control& c : controls) std::cout << "  " << c.path << "\n";
        }
        Fresh(stored, reach);
        Still();
        Seen untouched = Watch();
        Fresh(stored, reach);
        Still();
        EXPECT_EQ(Watch(), untouched) << "two runs with no tap must show the same";
        std::vector<std::string> dead;
        for (const Control& c : controls) {
            Fresh(stored, reach);
            TapAt(c.at, 0);
            Still();
            if (Watch() == untouched) dead.push_back(c.path);
        }
        return dead;
    }

    fs::path prefs;
    std::unique_ptr<owie::Player> player;
};

const std::vector<std::string> kNone;

TEST_F(EveryControlTest, TheMainMenu) {
    EXPECT_EQ(DeadControls("", [] {}, 4), kNone);
}

TEST_F(EveryControlTest, TheDailyReward) {
    const std::string due = R"({"VremeQuit": {"type": "string", "value": "03/14/2026 20:00:00"},
                                "LevelReward": {"type": "int", "value": 2}})";
    EXPECT_EQ(DeadControls(due, [] {}, 1), kNone);
}

TEST_F(EveryControlTest, TheRatePopupFromTheMenusStar) {
    EXPECT_EQ(DeadControls("", [this] { Tap("Canvas/RateButton", 90); }, 6), kNone);
}

TEST_F(EveryControlTest, TheParentsGate) {
    EXPECT_EQ(DeadControls("", [this] { Tap("Canvas/PrivacyButton", 30); }, 11), kNone);
}

TEST_F(EveryControlTest, TheGrownUpsCorner) {
    auto corner = [this] {
        Tap("Canvas/PrivacyButton", 30);
        AnswerGate();
        Frames(10);
    };
    EXPECT_EQ(DeadControls("", corner, 10), kNone);
    auto confirm = [this, corner] {
        corner();
        Tap("GrownUpsCorner/Page/ResetButton", 30);
    };
    EXPECT_EQ(DeadControls("", confirm, 3), kNone);
}

TEST_F(EveryControlTest, TheHouseAdCard) {
    // A treatment left untouched by Home: a card comes over the way home.
    auto card = [this] {
        ToLevel();
        Tap("Canvas/Buttons/HomeButton");
        WaitForScene("MainScene");
        Frames(90);
        ASSERT_TRUE(Find("HouseAdCard"));
    };
    EXPECT_EQ(DeadControls("", card, 2), kNone);
}

TEST_F(EveryControlTest, ThePatients) {
    auto patients = [this] {
        Tap("Canvas/PlayButton");
        WaitForScene("CharacterSelect");
        Frames(80);
    };
    EXPECT_EQ(DeadControls("", patients, 3), kNone);
}

TEST_F(EveryControlTest, EachPhaseOfTheTreatment) {
    EXPECT_EQ(DeadControls("", [this] { ToLevel(); }, 10), kNone);
    auto drawer = [this] {
        ToLevel();
        Tap("Canvas/Buttons/SettingsHolder/SettingsButton", 60);
    };
    EXPECT_EQ(DeadControls("", drawer, 3), kNone);
    // With easy touch, a tool lifted by a tap: the hand, the face and the other tools.
    auto lifted = [this] {
        ToLevel();
        Tap("Canvas/Stage/Tray/Item0", 30);
    };
    EXPECT_EQ(DeadControls(R"({"EasyTouch": {"type": "int", "value": 1}})", lifted, 5), kNone);
    for (int phase : {1, 2}) {
        SCOPED_TRACE(phase);
        auto turned = [this, phase] {
            ToLevel();
            for (int p = 0; p < phase; ++p) Tap("Canvas/Buttons/NextPhaseButton", 80);
        };
        EXPECT_EQ(DeadControls("", turned, 3), kNone);
    }
}

TEST_F(EveryControlTest, TheTreatmentsPopups) {
    for (const char* popup :
         {"Canvas/PopUps/PlastersPopup", "Canvas/PopUps/NailPanel1", "Canvas/PopUps/BitePanel",
          "Canvas/PopUps/PhotoPopup", "Canvas/PopUps/VideoNotAvailable",
          "Canvas/PopUps/SewingWound", "Canvas/PopUps/BonesPuzzleGame"}) {
        SCOPED_TRACE(popup);
        auto open = [this, popup] {
            ToLevel();
            OpenPopup(popup);
        };
        EXPECT_EQ(DeadControls("", open, 1), kNone);
    }
}

TEST_F(EveryControlTest, TheBedtimePicture) {
    auto bedtime = [this] {
        Frames(60 * 60);
        Tap("Canvas/PlayButton");
        WaitForScene("CharacterSelect");
        Frames(200);
    };
    EXPECT_EQ(DeadControls(R"({"PlayReminderMinutes": {"type": "int", "value": 1}})", bedtime, 2),
              kNone);
}

}  // namespace
}  // namespace game
