/*
 * Turns the needle's trigger touches into stitches on the wound. Touching a thread's first
 * collider stores its name, and touching the second one of the same pair closes the stitch. A
 * closed stitch plays the wound's and the thread's animations and raises the count kept in the
 * shared NeedleControls. When that count equals the number of threads, the controller is told to
 * finish the game.
 */
#include "game/SewingWoundGame/NeedleScript.h"
#include <array>
#include "game/ComponentChecks.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "game/SewingWoundGame/NeedleControls.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/TriggerShape.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

struct ThreadColliders {
    const char* first;
    const char* second;
};

constexpr std::array<ThreadColliders, NeedleControls::kMaxThreads> kColliders{{
    {"Collider11", "Collider12"},
    {"Collider21", "Collider22"},
    {"Collider31", "Collider32"},
}};

// Picked by how many stitches are made, not by which thread was sewn: sewing the third thread
// first still plays "FirstStich".
constexpr std::array<const char*, NeedleControls::kMaxThreads> kWoundStitches{
    "FirstStich", "SecondStich", "ThirdStich"};

// A thread shows as stitched through the image on its child 1; the animator's state covers a
// scene whose stitch animation does not switch that image.
bool Stitched(owie::SceneObject& thread) {
    owie::SceneObject* mark = thread.ChildCount() > 1 ? thread.Child(1) : nullptr;
    auto* image = mark ? mark->GetComponent<owie::Image>() : nullptr;
    if (image && image->Enabled()) return true;
    auto* anim = thread.GetComponent<owie::Animator>();
    return anim && anim->IsInState("Stiched");
}

}  // namespace

void NeedleScript::OnFirstFrame() {
    lastColliderName.clear();
}

void NeedleScript::OnOverlapBegin(owie::TriggerShape& other) {
    const std::string& n = other.Object().Name();
    for (const auto& c : kColliders) {
        if (n == c.first) {
            lastColliderName = n;
            return;
        }
    }
    bool closes = false;
    for (const auto& c : kColliders)
        closes = closes || (n == c.second && lastColliderName == c.first);
    // A second collider touched out of turn leaves the remembered name alone, so Collider11,
    // Collider22, Collider12 still closes the first pair.
    if (!closes) return;
    owie::SceneObject* thread = other.Object().Parent();
    NeedleControls* controls = NeedleControls::needleControls.Get();
    if (thread && controls && !Stitched(*thread)) {
        int32_t made = controls->threadsPatched;
        // The count indexes a table of kMaxThreads names, so a larger count skips only the wound's
        // animation; the thread is still stitched and counted.
        if (made >= 0 && made < NeedleControls::kMaxThreads) {
            if (owie::SceneObject* wound = controls->woundAnimationHolder.Get()) {
                if (auto* anim = wound->GetComponent<owie::Animator>())
                    anim->Play(kWoundStitches[static_cast<size_t>(made)], 0, 0);
            }
        }
        SoundManager::PlaySound("BlueDirtSound");
        if (auto* anim = thread->GetComponent<owie::Animator>()) anim->Play("Stiched", 0, 0);
        ++controls->threadsPatched;
        if (controls->threadsPatched == static_cast<int32_t>(controls->threads.size()))
            controls->CompleteOnce();
    }
    // Forgotten even when the thread was already stitched, so the next stitch has to start at a
    // first collider again.
    lastColliderName.clear();
}

void NeedleScript::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<NeedleScript>("NeedleScript")
        .Validate([](const NeedleScript& n, owie::LoadContext& ctx) {
            if (!n.Object().GetComponent<owie::BoxShape>())
                Problem(ctx, "NeedleScript", "", "the needle needs a BoxShape");
        });
}

}  // namespace game
