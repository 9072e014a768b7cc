#include <gtest/gtest.h>

#include <string>

#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/ScrollRect/CharacterLock.h"
#include "game/Scripts/ScrollRect/ScrollRectSnapController.h"
#include "game/Scripts/Timer/RacunanjeVremena.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleEffect.h"
#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/scenes/content/ContentSceneFixture.h"

namespace game::test {
namespace {

using owie::Rect;
using owie::SceneObject;
using owie::Vec2;

const std::string kContent = "Canvas/Patients/Content/";

// The patients' carousel as shipped, dragged by a finger through real pointer events.
class CarouselDragTest : public ContentSceneTest {
protected:
    // `waiting`: the locks' countdowns run, at `waiting` seconds left.
    void Open(int width = 720, int height = 1280, float waiting = 0) {
        ResetGameState();
        owie::Prefs().Open("", nullptr);
        if (waiting > 0) {
            RacunanjeVremena::counting = true;
            RacunanjeVremena::VremeBrojaca = RacunanjeVremena::VremeBrojaca2 = waiting;
        }
        owie::Screen::SetSize(width, height, 320);
        Load("CharacterSelect");
        Seconds(1.5);
        carousel = world.Find("Canvas/Patients/Content")->GetComponent<ScrollRectSnapController>();
        ASSERT_NE(carousel, nullptr);
    }
    void TearDown() override {
        owie::Screen::SetSize(720, 1280, 320);
        ContentSceneTest::TearDown();
    }
    // A point of the 720 x 1280 reference area on screen.
    static Vec2 At(float x, float y) { return owie::Screen::FromReference({x, y}); }
    // A finger pressed at `from` (reference units), moved `distance` to the right (negative:
    // left) in even steps over `seconds`, held still `rest` seconds, lifted; then the strip
    // settles. Returns the card in the middle.
    int Drag(Vec2 from, float distance, double seconds, double rest = 0) {
        int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5));
        Press(At(from.x, from.y));
        for (int i = 1; i <= frames; ++i)
            Move(
                At(from.x + distance * static_cast<float>(i) / static_cast<float>(frames), from.y));
        if (rest > 0) Seconds(rest);
        Release(At(from.x + distance, from.y));
        Seconds(3);
        EXPECT_FALSE(carousel->lerping);
        return carousel->currentCharacter;
    }
    void StepTo(int card) {
        while (carousel->currentCharacter < card) {
            carousel->ForwardButtonPressed();
            Seconds(1);
        }
    }
    SceneObject* Card(int i) { return world.Find(kContent + "Character" + std::to_string(i)); }
    bool Glows(int i) {
        SceneObject* glow = Card(i)->Find("Glow");
        return glow && glow->ActiveInHierarchy();
    }
    // A rectangle of an object, `inset` layout units in from its edges, on screen.
    Rect OnScreen(const std::string& path, Vec2 inset = {}) {
        SceneObject* o = world.Find(path);
        Rect r = o->GetComponent<owie::RectTransform>()->LocalRect();
        owie::Camera* cam = owie::Camera::Main();
        auto at = [&](float x, float y) {
            owie::Vec3 p = cam->WorldToScreenPoint(o->LocalToWorld().Apply({x, y, 0}));
            return Vec2{p.x, p.y};
        };
        const Vec2 corners[] = {
            at(r.min.x + inset.x, r.min.y + inset.y), at(r.max.x - inset.x, r.max.y - inset.y),
            at(r.min.x + inset.x, r.max.y - inset.y), at(r.max.x - inset.x, r.min.y + inset.y)};
        return owie::Bounds(corners);
    }
    void Tap(Vec2 screen) {
        Press(screen);
        Release(screen);
    }
    Vec2 Middle(const std::string& path) { return OnScreen(path).Center(); }

    ScrollRectSnapController* carousel = nullptr;
};

// The strip follows a child's finger: a drag of less than a card moves at most one card, slow
// or quick, wherever on the strip it starts (the middle card, a card at the side, the gap between
// cards, the screen's edge); a short flick one; a fast flick never more than three, so a hard
// flick from the first patient cannot reach the locked ones. The strip is 400 units a card.
TEST_F(CarouselDragTest, DragsAndFlicksReachTheCardsAChildExpects) {
    struct Case {
        const char* what;
        int from;         // the card in the middle before
        Vec2 start;       // reference units
        float distance;   // reference units, negative to the left: on to the next patients
        double seconds;   // to drag it
        double rest;      // held still before lifting
        int least, most;  // the card in the middle after
    };
    const Vec2 middle{360, 700}, side{640, 700}, gap{560, 700}, edge{8, 700}, below{640, 480};
    const Case cases[] = {
        {"a short slow drag", 0, middle, -150, 0.6, 0, 0, 0},
        {"a short drag held before lifting", 0, middle, -250, 0.4, 0.3, 1, 1},
        {"an ordinary drag", 0, middle, -320, 0.35, 0, 1, 1},
        {"an ordinary drag back", 3, middle, 320, 0.35, 0, 2, 2},
        {"a drag just short of a card", 0, middle, -390, 0.25, 0, 1, 1},
        {"a quick short flick", 0, middle, -200, 0.08, 0, 1, 1},
        {"a drag from the card at the side", 0, side, -320, 0.35, 0, 1, 1},
        {"a drag from the gap between cards", 2, gap, -320, 0.35, 0, 3, 3},
        {"a drag from the screen's edge", 4, edge, 320, 0.35, 0, 3, 3},
        {"a drag beside a small card, under it", 0, below, -320, 0.35, 0, 1, 1},
        {"a fast flick", 0, middle, -400, 0.1, 0, 2, 3},
        {"a hard flick across the screen", 0, {640, 700}, -600, 0.1, 0, 3, 3},
        {"a hard flick back at the first card", 0, middle, 600, 0.1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Open();
        StepTo(c.from);
        ASSERT_EQ(carousel->currentCharacter, c.from) << c.what;
        int reached = Drag(c.start, c.distance, c.seconds, c.rest);
        EXPECT_GE(reached, c.least) << c.what;
        EXPECT_LE(reached, c.most) << c.what;
    }
}

// Sideways on a wide screen the strip reaches from edge to edge: a drag far out at the side,
// where a card only peeks in, still moves it.
TEST_F(CarouselDragTest, OnAWideScreenTheStripTakesADragFromEdgeToEdge) {
    Open(1280, 720);
    float left = owie::Screen::ToReference({10, 0}).x;
    EXPECT_LT(left, -600) << "the screen's edge lies far beyond the reference area";
    EXPECT_EQ(Drag({left, 700}, 320, 0.35), 0) << "dragged back at the first card";
    EXPECT_EQ(Drag({720 - left, 700}, -320, 0.35), 1);
}

// The card a tap would pick glows while the strip rests in the middle: not while a finger
// holds the strip, never a side card, never a locked one.
TEST_F(CarouselDragTest, OnlyTheCardATapWouldPickGlowsWhileTheStripRests) {
    Open();
    EXPECT_TRUE(Glows(0));
    for (int i = 1; i < 8; ++i) EXPECT_FALSE(Glows(i)) << i;
    Press(At(360, 700));
    for (int x = 350; x >= 320; x -= 10) Move(At(static_cast<float>(x), 700));
    EXPECT_FALSE(Glows(0)) << "a finger holds the strip";
    Seconds(0.3);
    Release(At(320, 700));
    Seconds(2);
    ASSERT_EQ(carousel->currentCharacter, 0);
    EXPECT_TRUE(Glows(0));
    StepTo(1);
    EXPECT_TRUE(Glows(1));
    EXPECT_FALSE(Glows(0));
    StepTo(6);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(Glows(i)) << "patient 6 waits behind its lock: " << i;
    // A tap on the side card neither picks it nor moves the strip.
    Tap(Middle(kContent + "Character7"));
    Seconds(1.5);
    EXPECT_EQ(carousel->currentCharacter, 6);
    EXPECT_EQ(owie::SceneManager::Get().ActiveScene().name, "CharacterSelect");
}

// A locked card: the countdown on a plate of its own, inside the card's frame, in letters at
// least 28 units high; a tap shakes the padlock "not yet", and all through the shake the plate
// and its text keep inside the frame on every screen.
TEST_F(CarouselDragTest, TheLockPlateStaysInsideTheCardThroughTheShake) {
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{390, 844}, std::pair{1280, 720}}) {
        Open(w, h, 5000);
        StepTo(6);
        const std::string lock = kContent + "Character6/";
        auto* text = world.Find(lock + "TimeLock/Text")->GetComponent<owie::Text>();
        EXPECT_EQ(text->text, "Time to unlock \n01:23:20");
        EXPECT_GE(text->fontSize, 28);
        Tap(Middle(lock.substr(0, lock.size() - 1)));
        float turned = 0;
        for (int frame = 0; frame < 40; ++frame) {
            // The frame's inner edge: 34 of the card picture's 420 x 560 and half its 7-wide line,
            // on a 360 x 500 card.
            Rect inside =
                OnScreen(lock.substr(0, lock.size() - 1), {37.5f * 360 / 420, 37.5f * 500 / 560});
            for (const char* part : {"TimeLock/Plate", "TimeLock/Text"}) {
                Rect r = OnScreen(lock + part);
                EXPECT_TRUE(r.min.x >= inside.min.x && r.max.x <= inside.max.x &&
                            r.min.y >= inside.min.y && r.max.y <= inside.max.y)
                    << w << "x" << h << ", frame " << frame << ": " << part << " leaves the card";
            }
            turned = std::max(turned, std::abs(world.Find(lock + "LockImage")->LocalRotation()));
            Frames(1);
        }
        EXPECT_GT(turned, 10) << "the padlock shook";
    }
}

// When the wait is over on the card in the middle, the padlock springs open with sparkles and
// goes, the patient's colour comes back, and the moment lasts at least 1.5 s. Opened while the
// card was off screen, the moment waits for the card to come in.
TEST_F(CarouselDragTest, AnUnlockIsAMomentTheChildSees) {
    Open(720, 1280, 5000);
    StepTo(6);
    const std::string card = kContent + "Character6/";
    auto* faded = world.Find(card + "Patient/Faded")->GetComponent<owie::Image>();
    auto* padlock = world.Find(card + "LockImage")->GetComponent<owie::Image>();
    EXPECT_FLOAT_EQ(faded->color.a, 1) << "locked, the patient waits grey";
    RacunanjeVremena::VremeBrojaca = 0.5f;
    auto* anim = Card(6)->GetComponent<owie::Animator>();
    bool sparkled = false, sprang = false;
    double colourBack = -1, started = -1;
    float runningAt15 = 0;
    for (int frame = 1; frame <= 150; ++frame) {
        Frames(1);
        double t = frame / 60.0;
        auto* fx = world.Find(card + "LockImage/Sparkles");
        sparkled = sparkled || (fx && fx->ActiveInHierarchy() &&
                                !fx->GetComponent<owie::ParticleEffect>()->Particles().empty());
        sprang = sprang || padlock->sprite.name == "LockOpen";
        if (started < 0 && anim->IsInState("CharacterUnlocked")) started = t;
        if (colourBack < 0 && faded->color.a < 0.01f) colourBack = t;
        if (started >= 0 && std::abs(t - started - 1.5) < 1e-6)
            runningAt15 = anim->NormalizedTime();
    }
    ASSERT_GE(started, 0) << "the moment plays";
    EXPECT_TRUE(sprang) << "the padlock springs open";
    EXPECT_TRUE(sparkled) << "with sparkles";
    EXPECT_GT(colourBack - started, 0.5) << "the colour comes back as the lock goes";
    EXPECT_GT(runningAt15, 0.5f);
    EXPECT_LT(runningAt15, 1.0f) << "still going 1.5 s in";
    EXPECT_EQ(Card(6)->GetComponent<CharacterLock>()->lockType, 0);

    // The second lock opens while the strip shows the first patient: nothing plays until the
    // card comes in.
    RacunanjeVremena::VremeBrojaca2 = 0.5f;
    while (carousel->currentCharacter > 0) {
        carousel->BackwardButtonPressed();
        Seconds(1);
    }
    Seconds(2);
    auto* seventh = Card(7)->GetComponent<owie::Animator>();
    EXPECT_FALSE(seventh->IsInState("CharacterUnlocked"));
    EXPECT_EQ(world.Find(kContent + "Character7/TimeLock/Text")->GetComponent<owie::Text>()->text,
              "Unlocked");
    StepTo(7);
    EXPECT_TRUE(seventh->IsInState("CharacterUnlocked")) << "played when the card came in";
}

}  // namespace
}  // namespace game::test
