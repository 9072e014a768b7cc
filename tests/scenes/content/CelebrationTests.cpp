#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/Scripts/Level/HoldItemOverItem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleEffect.h"
#include "platform/backend/render/RenderListBuilder.h"
#include "platform/core/Screen.h"
#include "platform/ui/UiGroup.h"
#include "tests/scenes/content/ContentSceneFixture.h"

namespace game::test {
namespace {

// What a celebration shows of its particles over its whole run, as drawn on a 720 x 1280
// screen.
struct Seen {
    int most = 0;               // particles on screen at once
    float widest = 0;           // pixels across, at once
    double saturation = 0;      // their colours' mean saturation (0 grey .. 1 pure)
    double seconds = 0;         // from the start to the last particle gone
    bool starsOrHearts = true;  // every particle one of the outlined confetti pictures
};

double Saturation(const owie::Color& c) {
    float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi > 0 ? (hi - lo) / hi : 0;
}

struct Celebration {
    const char* path;
    const char* state;
    // The figures it must reach: at least `most` particles spread over `widest` pixels at
    // once, in colours at least `saturation` saturated, for between `least` and `longest` s.
    int most;
    float widest;
    double saturation, least, longest;
    // A pop stays by its spot: no wider than this.
    float widestAllowed = 1e9f;
};

// A finished task: a small pop of stars (0.5 to 1 s). A finished phase and a won mini-game:
// a burst that reads from across the room: at least 40 particles in saturated colours over at
// least a third of the screen's width, for 1 to 2 s.
const Celebration kCelebrations[] = {
    {"Canvas/TaskPop", "Pop", 8, 120, 0.6, 0.5, 1.0, 400},
    {"Canvas/PhaseBurst", "Burst", 40, 240, 0.6, 1.0, 2.0},
    {"Canvas/PopUps/BonesPuzzleGame/AnimationHolder/Celebration", "Celebrate", 40, 240, 0.6, 1.0,
     2.0},
    {"Canvas/PopUps/SewingWound/AnimationHolder/Celebration", "Celebrate", 40, 240, 0.6, 1.0, 2.0},
};

class CelebrationContentTest : public ContentSceneTest {
protected:
    owie::SceneObject* FindAny(const std::string& path) {
        owie::SceneObject* found = nullptr;
        ForEachObject([&](owie::SceneObject& o) {
            if (o.Path() == path) found = &o;
        });
        return found;
    }

    Seen Play(owie::SceneObject& holder, const std::string& state) {
        // Shown where it sits: its popup opened as the game opens it.
        for (owie::SceneObject* o = &holder; o; o = o->Parent()) {
            o->SetActive(true);
            auto* panel = o->GetComponent<owie::Animator>();
            if (panel && o != &holder &&
                std::any_of(panel->transitions.begin(), panel->transitions.end(),
                            [](const auto& t) { return t.parameter == "IsOpen"; }))
                panel->SetBool("IsOpen", true);
        }
        Frames(40);
        // Only this celebration's particles are drawn (a popup twinkles on its own).
        ForEachObject([&](owie::SceneObject& o) {
            auto* fx = o.GetComponent<owie::ParticleEffect>();
            bool mine = false;
            for (owie::SceneObject* up = &o; up && !mine; up = up->Parent()) mine = up == &holder;
            if (fx && !mine) fx->SetEnabled(false);
        });
        holder.GetComponent<owie::Animator>()->Play(state, 0, 0);
        Seen seen;
        double total = 0;
        long count = 0;
        for (int frame = 1; frame <= 4 * 60; ++frame) {
            Frames(1);
            owie::RenderList list;
            owie::RenderListBuilder::Build(world, list);
            int now = 0;
            float left = 1e9f, right = -1e9f;
            for (const auto& item : list.items) {
                const auto* q = std::get_if<owie::RenderQuad>(&item);
                // Particles belong to no object.
                if (!q || !q->objectPath.empty() || q->vertices.empty()) continue;
                ++now;
                total += Saturation(q->color);
                ++count;
                seen.starsOrHearts = seen.starsOrHearts &&
                                     (q->sprite == "ConfettiStar" || q->sprite == "ConfettiHeart");
                // Only what is on the screen counts.
                const float w = static_cast<float>(owie::Screen::Width());
                for (const auto& v : q->vertices) {
                    left = std::min(left, std::clamp(v.position.x, 0.0f, w));
                    right = std::max(right, std::clamp(v.position.x, 0.0f, w));
                }
            }
            if (now == 0) continue;
            seen.most = std::max(seen.most, now);
            seen.widest = std::max(seen.widest, right - left);
            seen.seconds = frame / 60.0;
        }
        seen.saturation = count ? total / static_cast<double>(count) : 0;
        return seen;
    }
};

TEST_F(CelebrationContentTest, EachCelebrationIsAsBigBrightAndLongAsItsMoment) {
    for (const Celebration& c : kCelebrations) {
        SCOPED_TRACE(c.path);
        Load("Level");
        Frames(1);
        owie::SceneObject* holder = FindAny(c.path);
        ASSERT_TRUE(holder);
        const Seen s = Play(*holder, c.state);
        EXPECT_GE(s.most, c.most);
        EXPECT_GE(s.widest, c.widest) << "pixels across on a 720-wide screen";
        EXPECT_LE(s.widest, c.widestAllowed);
        EXPECT_GE(s.saturation, c.saturation);
        EXPECT_GE(s.seconds, c.least);
        EXPECT_LE(s.seconds, c.longest);
        EXPECT_TRUE(s.starsOrHearts) << "stars and hearts drawn in the art's outline";
    }
}

// Tools that show something while held (the patient's goggles, the spray's cloud) have it
// ready to show and hide under the names the tool plays.
TEST_F(CelebrationContentTest, ExtraItemsHaveTheStatesTheirToolsPlay) {
    Load("Level");
    Frames(1);
    int tools = 0;
    ForEachObject([&](owie::SceneObject& o) {
        auto* tool = o.GetComponent<HoldItemOverItem>();
        if (!tool || !tool->showAdditionalItem) return;
        ++tools;
        SCOPED_TRACE(o.Name());
        owie::SceneObject* holder = tool->additionalObjectHolder.Get();
        ASSERT_TRUE(holder && holder->ChildCount() > 0);
        auto* a = holder->Child(0)->GetComponent<owie::Animator>();
        ASSERT_TRUE(a);
        for (const char* suffix : {"Show", "Hide"}) {
            EXPECT_TRUE(std::any_of(a->states.begin(), a->states.end(), [&](const auto& st) {
                return st.name == holder->Name() + suffix;
            })) << holder->Name() + suffix;
        }
    });
    EXPECT_GE(tools, 2);
}

}  // namespace
}  // namespace game::test
