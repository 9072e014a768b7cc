/*
 * Registers the bone puzzle and wound stitching components with the type registry and gives each a
 * check of its scene data. The checks walk from a component to the objects and sibling components
 * it relies on and report each gap through Problem, which puts the field's path into the load
 * context first. Most of them carry on after a problem, so one pass can report several gaps in the
 * same component. They only read the scene and repair nothing. A separate call resets the static
 * state that the two games' controllers share.
 */
#include "game/BonePuzzleGame/MiniGameTypes.h"
#include <string>
#include "game/BonePuzzleGame/BonePartScript.h"
#include "game/BonePuzzleGame/BonePuzzleManager.h"
#include "game/Scripts/Level/HoldItemOverItem.h"
#include "game/Scripts/Level/ItemDragScript.h"
#include "game/Scripts/Level/ItemGame.h"
#include "game/SewingWoundGame/NeedleControls.h"
#include "game/SewingWoundGame/NeedleScript.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxShape.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

using owie::SceneObject;

// The path has to be set before ctx.Problem is called, so that the report goes out under the right
// field. With type "BonePuzzleManager" and field "maxPoints" it becomes
// "BonePuzzleManager.maxPoints"; an empty field leaves just the type, without a trailing dot.
void Problem(owie::LoadContext& ctx, const std::string& type, const std::string& field,
             const std::string& what) {
    ctx.fieldPath = field.empty() ? type : type + "." + field;
    ctx.Problem(what);
}

// The index counts from zero, so Entry("boneParts", 2) gives "boneParts[2]" for the third piece.
std::string Entry(const char* field, size_t i) {
    return std::string(field) + "[" + std::to_string(i) + "]";
}

// Presses go to the first component of an object that takes them: a drag component listed
// before the piece's script would keep every press from it.
bool ListedBefore(const SceneObject& o, const owie::Component* first,
                  const owie::Component* second) {
    // Whichever of the two comes up first in the object's component list decides the answer.
    // Pointers are compared, not types, so a second component of the same type does not confuse
    // the result.
    for (const auto& c : o.Components()) {
        if (c.get() == first) return true;
        if (c.get() == second) return false;
    }
    return false;
}

void CheckPiece(const SceneObject& o, owie::LoadContext& ctx, const std::string& field) {
    const auto* script = o.GetComponent<BonePartScript>();
    const auto* drag = o.GetComponent<ItemDragScript>();
    const std::string type = "BonePartScript";
    if (!drag) Problem(ctx, type, field, o.Name() + " needs an ItemDragScript");
    if (!o.GetComponent<owie::BoxShape>())
        Problem(ctx, type, field, o.Name() + " needs a BoxShape for its matches");
    // Order is judged only when both components exist; a missing ItemDragScript has been reported
    // above and would otherwise be reported again as a wrong order.
    if (script && drag && !ListedBefore(o, script, drag))
        Problem(ctx, type, field, o.Name() + ": BonePartScript must come before ItemDragScript");
}

// One script serves both sides of a match, and its part flag selects the rules. A loose piece must
// be draggable and have a box, while a slot needs a trigger shape and an Animator. The early
// return keeps the slot rules away from pieces.
void CheckPart(const BonePartScript& b, owie::LoadContext& ctx) {
    const SceneObject& o = b.Object();
    if (b.part) {
        CheckPiece(o, ctx, "part");
        return;
    }
    if (!o.GetComponent<owie::TriggerShape>())
        Problem(ctx, "BonePartScript", "part", "a bone slot needs a trigger shape");
    if (!o.GetComponent<owie::Animator>())
        Problem(ctx, "BonePartScript", "part",
                "a bone slot needs an Animator with \"BonesSuccess\"");
}

void CheckPuzzle(const BonePuzzleManager& m, owie::LoadContext& ctx) {
    const std::string type = "BonePuzzleManager";
    for (size_t i = 0; i < m.boneParts.size(); ++i) {
        const SceneObject* o = m.boneParts[i].Get();
        // An unset entry gives a null object, which is carried through as a null script, so an
        // empty entry and an object of the wrong kind end in the same report.
        const BonePartScript* b = o ? o->GetComponent<BonePartScript>() : nullptr;
        if (!b || !b->part) {
            Problem(ctx, type, Entry("boneParts", i), "needs a bone piece (BonePartScript, part)");
        }
    }
    // The lower bound is tested first because the next branch casts maxPoints to size_t, where a
    // negative number would turn into a huge one. With 5 pieces, 1 to 5 pass and 6 is reported as
    // more matches than the pieces can make.
    if (m.maxPoints < 1) {
        Problem(ctx, type, "maxPoints", "must be at least 1");
    } else if (static_cast<size_t>(m.maxPoints) > m.boneParts.size()) {
        Problem(ctx, type, "maxPoints",
                std::to_string(m.maxPoints) + " matches cannot be made with " +
                    std::to_string(m.boneParts.size()) + " pieces");
    }
    // Written as a negated comparison so that a NaN speed is reported along with zero and negative
    // ones; a plain "<= 0" would let NaN through.
    if (!(m.progressBarFillSpeed > 0))
        Problem(ctx, type, "progressBarFillSpeed", "must be above 0 or the bar never fills");
    if (!m.progressBar) Problem(ctx, type, "progressBar", "needs the bar's Image");
    if (!m.rendgenItem) Problem(ctx, type, "rendgenItem", "needs the x-ray HoldItemOverItem");
    if (!m.Object().GetComponent<ItemGame>())
        Problem(ctx, type, "", "the controller's object needs an ItemGame");
}

void CheckThread(const SceneObject* thread, size_t i, owie::LoadContext& ctx) {
    const std::string type = "NeedleControls";
    const std::string field = Entry("threads", i);
    // Everything below reads the thread object, so an unset entry ends the check here with a
    // single report.
    if (!thread) {
        Problem(ctx, type, field, "is not set");
        return;
    }
    if (!thread->GetComponent<owie::Animator>())
        Problem(ctx, type, field, "needs an Animator with \"Empty\" and \"Stiched\"");
    // Children count from zero, so child 1 is the second one, and the count must be above 1 before
    // it is asked for. The order of a thread's children therefore matters: putting another child
    // in front moves the stitched image out of place.
    SceneObject* mark = thread->ChildCount() > 1 ? thread->Child(1) : nullptr;
    if (!mark || !mark->GetComponent<owie::Image>())
        Problem(ctx, type, field, "needs an Image on its child 1 (the stitched thread)");
    bool named = false;
    // Looks for the first K whose two colliders both exist, for example "Collider21" and
    // "Collider22" for K = 2. A K with only one of its pair does not count and the search goes on.
    // K is not compared with the thread's place in the list. Trigger shapes are checked only on
    // the pair that was found, which also ends the loop.
    for (int k = 1; k <= NeedleControls::kMaxThreads && !named; ++k) {
        std::string first = "Collider" + std::to_string(k);
        SceneObject* a = thread->FindChild(first + "1");
        SceneObject* b = thread->FindChild(first + "2");
        named = a && b;
        if (named &&
            (!a->GetComponent<owie::TriggerShape>() || !b->GetComponent<owie::TriggerShape>()))
            Problem(ctx, type, field, "its colliders need trigger shapes");
    }
    if (!named)
        Problem(ctx, type, field, "needs children \"ColliderK1\" and \"ColliderK2\" (K 1 to 3)");
}

void CheckNeedleGame(const NeedleControls& c, owie::LoadContext& ctx) {
    const std::string type = "NeedleControls";
    // The upper limit is the same kMaxThreads that bounds the collider names searched in
    // CheckThread, so the list cannot outgrow the numbers available. A wrong count does not stop
    // the check: the threads that are listed are still looked at one by one.
    if (c.threads.empty() || c.threads.size() > static_cast<size_t>(NeedleControls::kMaxThreads))
        Problem(ctx, type, "threads",
                "has " + std::to_string(c.threads.size()) + " threads; the colliders name 1 to " +
                    std::to_string(NeedleControls::kMaxThreads));
    for (size_t i = 0; i < c.threads.size(); ++i) CheckThread(c.threads[i].Get(), i, ctx);
    const SceneObject* needle = c.needle.Get();
    // A missing needle and a needle lacking either component share one message, and the null test
    // comes first so that the component lookups are not made on nothing.
    if (!needle || !needle->GetComponent<owie::BoxShape>() || !needle->GetComponent<NeedleScript>())
        Problem(ctx, type, "needle", "needs an object with a BoxShape and a NeedleScript");
    const SceneObject* wound = c.woundAnimationHolder.Get();
    if (!wound || !wound->GetComponent<owie::Animator>() || !wound->Parent())
        Problem(ctx, type, "woundAnimationHolder", "needs an Animator on an object with a parent");
    if (!c.needleItem) Problem(ctx, type, "needleItem", "needs the needle HoldItemOverItem");
    const auto* report = c.Object().GetComponent<ItemGame>();
    // The ItemGame is looked up on the controller's own object, so it must sit beside
    // NeedleControls and not on a child. Its partOfPhase flag is read only once it is known to
    // exist.
    if (!report) {
        Problem(ctx, type, "", "the controller's object needs an ItemGame");
    } else if (report->partOfPhase) {
        // The game counts the needle tool's task itself when its last wound is done.
        Problem(ctx, type, "", "its ItemGame must not be partOfPhase: the task would count twice");
    }
}

}  // namespace

// The strings are the names scene data uses for types, fields and operations. Renaming a C++
// member is harmless as long as its string stays; changing a string cuts off the scenes that still
// use the old one.
void RegisterMiniGameTypes() {
    auto& r = owie::TypeRegistry::Get();
    r.Add<BonePuzzleManager>("BonePuzzleManager")
        .Field("boneParts", &BonePuzzleManager::boneParts)
        .Field("progressBar", &BonePuzzleManager::progressBar)
        .Field("progressBarFillSpeed", &BonePuzzleManager::progressBarFillSpeed)
        .Field("bonePartsReturningSpeed", &BonePuzzleManager::bonePartsReturningSpeed)
        .Field("bonePartsDraggingSpeed", &BonePuzzleManager::bonePartsDraggingSpeed)
        .Field("maxPoints", &BonePuzzleManager::maxPoints)
        .Field("rendgenItem", &BonePuzzleManager::rendgenItem)
        .Field("celebration", &BonePuzzleManager::celebration)
        .Operation("StartGame", &BonePuzzleManager::StartGame)
        .Operation("GameCompleted", &BonePuzzleManager::GameCompleted)
        .Validate(CheckPuzzle);
    r.Add<BonePartScript>("BonePartScript")
        .Field("boneIndex", &BonePartScript::boneIndex)
        .Field("part", &BonePartScript::part)
        .Operation("ReturnToStartPosition", &BonePartScript::ReturnToStartPosition)
        .Validate(CheckPart);
    r.Add<NeedleControls>("NeedleControls")
        .Field("needleMovementSpeed", &NeedleControls::needleMovementSpeed)
        .Field("threads", &NeedleControls::threads)
        .Field("needle", &NeedleControls::needle)
        .Field("needleStartPosition", &NeedleControls::needleStartPosition)
        .Field("woundAnimationHolder", &NeedleControls::woundAnimationHolder)
        .Field("needleItem", &NeedleControls::needleItem)
        .Field("celebration", &NeedleControls::celebration)
        .Operation("MouseDown", &NeedleControls::MouseDown)
        .Operation("MouseUp", &NeedleControls::MouseUp)
        .Operation("StartGame", &NeedleControls::StartGame)
        .Operation("AddPoint", &NeedleControls::AddPoint)
        .Operation("GameCompleted", &NeedleControls::GameCompleted)
        .Validate(CheckNeedleGame);
    // NeedleScript has no fields or operations to bind, so its registration carries only this
    // check. CheckNeedleGame looks for the same BoxShape from the controller's side, so a needle
    // without one can be reported under both types.
    r.Add<NeedleScript>("NeedleScript").Validate([](const NeedleScript& n, owie::LoadContext& ctx) {
        if (!n.Object().GetComponent<owie::BoxShape>())
            Problem(ctx, "NeedleScript", "", "the needle needs a BoxShape");
    });
}

// The shared values are static members, such as BonePuzzleManager's points, and outlive the
// components that use them. Without this call a new run would begin with what the last one left.
void ResetMiniGameState() {
    BonePuzzleManager::ResetShared();
    NeedleControls::ResetShared();
}

}  // namespace game
