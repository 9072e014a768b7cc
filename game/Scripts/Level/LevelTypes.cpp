/*
 * Registers the level scene's component types by name, so that scene data can fill their fields
 * and call their operations, and attaches the checks that judge what was filled in.
 * RegisterLevelTypes hands CheckLevel, CheckTool and a small lambda to the registry as validators.
 * Each of them receives the component as const and a load context, so it reports and repairs
 * nothing. Reports go through Problem, which names the type and field at fault. The checks follow
 * references into other objects and read their fields, so those objects must be filled in by the
 * time a check runs.
 */
#include "game/Scripts/Level/LevelTypes.h"
#include <algorithm>
#include <string>
#include <vector>
#include "game/Scripts/Level/Finale.h"
#include "game/Scripts/Level/HoldItemOverItem.h"
#include "game/Scripts/Level/IdleHint.h"
#include "game/Scripts/Level/ItemDragScript.h"
#include "game/Scripts/Level/ItemGame.h"
#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/Level/PatientEyes.h"
#include "game/Scripts/Level/PopupItem.h"
#include "game/Scripts/Level/TargetItem.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "game/Scripts/StickerBoard.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"

namespace game {
namespace {

// Builds the path from type and field: "LevelManager" with "characters[2]" becomes
// "LevelManager.characters[2]". An empty field leaves the type name alone, which suits faults of
// the whole component, such as the order of components on an object.
void Problem(owie::LoadContext& ctx, const std::string& type, const std::string& field,
             const std::string& what) {
    // The path is written before the report so that the two belong together. It is not put back
    // afterwards, so a new check should report through this helper and not call ctx.Problem with
    // an earlier field's path still set.
    ctx.fieldPath = field.empty() ? type : type + "." + field;
    ctx.Problem(what);
}

// The most spots a tool can draw.
size_t MostDrawn(const HoldItemOverItem& t) {
    // Equal bounds mean exactly that many spots: 3 and 3 gives 3. A negative count is raised to 0
    // before the cast, because -1 as size_t would become a huge number and fail every comparison
    // with a list size.
    if (t.targetItemsCountMin == t.targetItemsCountMax)
        return static_cast<size_t>(std::max(t.targetItemsCountMin, 0));
    // With different bounds the upper one is exclusive: a minimum of 2 and a maximum of 5 gives
    // max(2, 4) = 4. The minimum still wins when the maximum lies below it, so 4 and 1 gives 4.
    int most = std::max(t.targetItemsCountMin, t.targetItemsCountMax - 1);
    return static_cast<size_t>(std::max(most, 0));
}

// Checks one tool's settings against each other and against the tools it is linked to. Most rules
// compare list lengths with the number of candidates in allTargetItems. The blocks are
// independent, so one pass can report several problems for the same tool.
void CheckTool(const HoldItemOverItem& t, owie::LoadContext& ctx) {
    const std::string type = "HoldItemOverItem";
    size_t candidates = t.allTargetItems.size();
    // A tool with a prerequisite skips the draw range here. Its spots are counted from the
    // prerequisite's draw instead, as the popup check further down does, so its own minimum and
    // maximum are not judged.
    if (!t.itemNeedsToBeDoneBeforeThisOne) {
        // The negative test comes first, so the cast only sees values of zero or more. With 3
        // candidates, a minimum of 4 is reported here, while a minimum of 2 with a maximum of 5
        // passes on to the next branch, which reports that 4 may be drawn. At most one of the two
        // is reported.
        if (t.targetItemsCountMin < 0 || static_cast<size_t>(t.targetItemsCountMin) > candidates) {
            Problem(ctx, type, "targetItemsCountMin",
                    "draws at least " + std::to_string(t.targetItemsCountMin) + " of " +
                        std::to_string(candidates) + " candidates");
        } else if (MostDrawn(t) > candidates) {
            Problem(ctx, type, "targetItemsCountMax",
                    "may draw " + std::to_string(MostDrawn(t)) + " of " +
                        std::to_string(candidates) + " candidates");
        }
    }
    // An empty list is accepted as a tool without indicators. Once it has entries there must be
    // exactly one per candidate, so a list that is too long is reported as well as one that is too
    // short.
    if (!t.allIndicatorImagesObjectHolders.empty() &&
        t.allIndicatorImagesObjectHolders.size() != candidates) {
        Problem(ctx, type, "allIndicatorImagesObjectHolders",
                "has " + std::to_string(t.allIndicatorImagesObjectHolders.size()) +
                    " entries for " + std::to_string(candidates) + " candidates");
    }
    // Unlike the indicators, an empty list does not pass here while there are candidates: a tool
    // that fades needs one image per candidate. With fadeout off the list's length does not
    // matter.
    if (t.fadeout && t.allFadeoutImages.size() != candidates) {
        Problem(ctx, type, "allFadeoutImages",
                "has " + std::to_string(t.allFadeoutImages.size()) + " entries for " +
                    std::to_string(candidates) + " candidates");
    }
    // The branches run from the missing link to the finer rules, because the later ones
    // dereference d. Only the first rule that fails is reported for this link.
    if (t.itemDependsOnThisItem) {
        const HoldItemOverItem* d = t.itemThatDependsOnThisItem.Get();
        if (!d) {
            Problem(ctx, type, "itemThatDependsOnThisItem",
                    "a tool with a dependent tool needs it set");
        } else if (!d->itemNeedsToBeDoneBeforeThisOne) {
            // The dependent tool must carry its own flag too, since its checks use that flag to
            // skip the draw range and to count popups by its prerequisite's draw.
            Problem(ctx, type, "itemThatDependsOnThisItem",
                    "the dependent tool '" + d->Object().Name() +
                        "' needs itemNeedsToBeDoneBeforeThisOne");
        } else if (d->allTargetItems.size() < candidates) {
            // The dependent tool may have more candidates than this one but not fewer: with 5
            // here, 5 or 6 there pass and 4 is reported.
            Problem(ctx, type, "itemThatDependsOnThisItem",
                    "the dependent tool '" + d->Object().Name() +
                        "' has fewer candidates than this one");
        }
    }
    // This is the other end of the link, seen from the tool that has to wait. It is checked
    // separately because a tool can wait for one tool and have another depend on it.
    if (t.itemNeedsToBeDoneBeforeThisOne && !t.itemThatNeedToBeDone) {
        Problem(ctx, type, "itemThatNeedToBeDone", "a tool with a prerequisite needs it set");
    }
    if (t.opensAppropriatePanel) {
        // Popups are counted against the tool that does the drawing: the prerequisite when there
        // is one, otherwise this tool itself.
        const HoldItemOverItem* drawer =
            t.itemNeedsToBeDoneBeforeThisOne ? t.itemThatNeedToBeDone.Get() : &t;
        // If the prerequisite is not set, which is already reported above, the candidate count
        // stands in so that the null pointer is not followed. A prerequisite with a minimum of 2
        // and a maximum of 5 can draw 4 spots, so 3 popups are reported and 4 or more pass.
        size_t most = drawer ? MostDrawn(*drawer) : candidates;
        if (t.popupItems.size() < most) {
            Problem(ctx, type, "popupItems",
                    "has " + std::to_string(t.popupItems.size()) + " popups for up to " +
                        std::to_string(most) + " spots");
        }
    }
    // A reference to some object is not enough: the parent must itself carry a HoldItemOverItem.
    // The reference is tested before it is followed.
    if (t.subItem && (!t.parentItem || !t.parentItem->GetComponent<HoldItemOverItem>())) {
        Problem(ctx, type, "parentItem", "a sub-tool needs the object of its parent tool");
    }
    // The tool must see the press before the drag component takes it.
    bool toolSeen = false;
    bool dragSeen = false;
    // Walks the components in the order the object holds them, so the position in that list is
    // what decides whether the tool comes first.
    for (const auto& c : t.Object().Components()) {
        // Compares addresses, so another HoldItemOverItem on the same object would not count as
        // this one.
        if (c.get() == &t) toolSeen = true;
        // The cast also matches classes derived from ItemDragScript. Each drag component found
        // ahead of the tool gives its own report.
        if (dynamic_cast<const ItemDragScript*>(c.get())) {
            dragSeen = true;
            if (!toolSeen)
                Problem(ctx, type, "", "must come before the ItemDragScript on its object");
        }
    }
    // A drag component in the wrong place still sets dragSeen, so an ordering problem is not also
    // reported as a missing component.
    if (!dragSeen) Problem(ctx, type, "", "a tool needs an ItemDragScript on its object");
}

// A table is read only when something shows it.
template <class T>
void CheckPerPatient(const std::vector<T>& table, bool shown, size_t patients, const char* field,
                     owie::LoadContext& ctx) {
    // One entry per patient is the least that is needed, and extra entries are accepted. With 4
    // patients, a shown table of 3 is reported; when nothing shows the table, even an empty one
    // passes.
    if (shown && table.size() < patients) {
        Problem(ctx, "LevelManager", field,
                "has " + std::to_string(table.size()) + " entries for " + std::to_string(patients) +
                    " patients");
    }
}

// For tables that give every holder its own sprite for each patient. With 5 holders and 4 patients
// the table needs 5 * 4 = 20 sprites, so 18 are reported. No separate flag for being shown is
// needed: without holders the product is 0 and any table passes.
template <class H>
void CheckBlock(const std::vector<owie::Sprite>& table, const std::vector<H>& holders,
                size_t patients, const char* field, owie::LoadContext& ctx) {
    size_t needed = holders.size() * patients;
    if (table.size() < needed) {
        Problem(ctx, "LevelManager", field,
                "has " + std::to_string(table.size()) + " sprites; " +
                    std::to_string(holders.size()) + " holders for " + std::to_string(patients) +
                    " patients need " + std::to_string(needed));
    }
}

// Checks the controller's tables, tray and phase counters. The length of characters sets the
// number of patients that the sprite and colour tables are measured against, so adding a patient
// means extending each table that is shown.
void CheckLevel(const LevelManager& m, owie::LoadContext& ctx) {
    const std::string type = "LevelManager";
    size_t patients = m.characters.size();
    // With no patients the loop below does not run and the table checks all compare with 0, so
    // this is the one report that shows the list is empty. The tray and phase checks still run.
    if (patients == 0) Problem(ctx, type, "characters", "needs one patient template per patient");
    for (size_t p = 0; p < patients; ++p) {
        const owie::SceneObject* c = m.characters[p].Get();
        // The order of the tests matters: the reference must be set before its children are
        // counted, and a first child must exist before it is asked for its Animator.
        if (!c || c->ChildCount() == 0 || !c->Child(0)->GetComponent<owie::Animator>()) {
            Problem(ctx, type, "characters[" + std::to_string(p) + "]",
                    "needs a first child with an Animator");
        }
    }
    CheckPerPatient(m.handFronts, bool(m.frontHandImageHolder), patients, "handFronts", ctx);
    CheckPerPatient(m.handBacks, bool(m.backHandImageHolder), patients, "handBacks", ctx);
    // One sprite per patient is needed here however many holders there are: 5 holders and 4
    // patients need 4 entries. The iceFingers table below goes through CheckBlock and would need
    // 20.
    CheckPerPatient(m.fingers, !m.fingerImageHolders.empty(), patients, "fingers", ctx);
    CheckBlock(m.iceFingers, m.iceFingersHolders, patients, "iceFingers", ctx);
    CheckPerPatient(m.fingerCalluses, !m.fingerCallusesHolders.empty(), patients, "fingerCalluses",
                    ctx);
    CheckBlock(m.frontHandCuts, m.frontHandCutsHolders, patients, "frontHandCuts", ctx);
    CheckPerPatient(m.glassImages, !m.glassImagesHolders.empty(), patients, "glassImages", ctx);
    CheckBlock(m.backHandCuts, m.backHandCutsHolders, patients, "backHandCuts", ctx);
    // Two holders draw on this table, the bite spot on the hand and the close-up in the panel, so
    // either of them being set is enough to require it.
    CheckPerPatient(m.biteImages, m.biteImageHolder || m.biteCloseUpImageHolder, patients,
                    "biteImages", ctx);
    CheckPerPatient(m.happyFaces, bool(m.photoImageHolder), patients, "happyFaces", ctx);
    CheckPerPatient(m.sewingWoundColours, bool(m.sewingWoundImageHolder), patients,
                    "sewingWoundColours", ctx);
    CheckPerPatient(m.frontHandExtensions, bool(m.frontHandExtensionImageHolder), patients,
                    "frontHandExtensions", ctx);
    CheckPerPatient(m.backHandExtensions, bool(m.backHandExtensionImageHolder), patients,
                    "backHandExtensions", ctx);
    CheckPerPatient(m.zanoktice1, !m.zanoktice1Holders.empty(), patients, "zanoktice1", ctx);
    CheckPerPatient(m.zanoktice2, !m.zanoktice2Holders.empty(), patients, "zanoktice2", ctx);
    const owie::SceneObject* tray = m.innerItemsHolder.Get();
    // Each branch guards the next: the child count is read only from a tray that is set, and the
    // children only from a tray that has enough of them.
    if (!tray) {
        Problem(ctx, type, "innerItemsHolder", "needs the tool tray");
    } else if (tray->ChildCount() < LevelManager::kTrayChildrenNeeded) {
        Problem(ctx, type, "innerItemsHolder",
                "has " + std::to_string(tray->ChildCount()) + " children; the tray needs " +
                    std::to_string(LevelManager::kTrayChildrenNeeded));
    } else {
        // Looks at the even children, 0, 2 and so on up to 18, which makes 10 tools; the odd ones
        // in between are not examined. Index 18 exists because the branch above has already
        // reported any tray with fewer than 19 children.
        for (int i = 0; i < LevelManager::kTrayChildrenNeeded; i += 2) {
            const auto* tool = tray->Child(i)->GetComponent<HoldItemOverItem>();
            // A child without the tool component and a tool without its mark give the same
            // message, which names the child by index and name so it can be found in the scene.
            if (!tool || !tool->itemDoneMark) {
                Problem(ctx, type, "innerItemsHolder",
                        "child " + std::to_string(i) + " ('" + tray->Child(i)->Name() +
                            "') needs a HoldItemOverItem with its itemDoneMark");
            }
        }
    }
    // Both counter lists need an entry for each of the three phases, since currentPhase selects
    // the counter. Longer lists are accepted. The completed list is checked as well because its
    // size also comes from the scene.
    if (m.phaseQuests.size() < 3)
        Problem(ctx, type, "phaseQuests", "needs one entry per phase (3)");
    if (m.phaseQuestsCompleted.size() < 3)
        Problem(ctx, type, "phaseQuestsCompleted", "needs one entry per phase (3)");
}

}  // namespace

// The strings are the names scene data uses, while the member pointers are plain C++. A member can
// be renamed freely as long as its string stays the same, so odd spellings such as
// "itemParticlePlayWhenGrabed" must be kept unless the data changes with them.
void RegisterLevelTypes() {
    // Taken by reference so that the types go into the shared registry and not into a copy.
    auto& r = owie::TypeRegistry::Get();
    // The operation "ActivatePhase" is bound to StartActivatePhase, because ActivatePhase itself
    // returns a Routine while the other operations return nothing. HandTapped is the one operation
    // in this chain that takes an argument, the side of the hand that was tapped.
    r.Add<LevelManager>("LevelManager")
        .Field("successParticleHolder", &LevelManager::successParticleHolder)
        .Field("phaseQuests", &LevelManager::phaseQuests)
        .Field("phaseQuestsCompleted", &LevelManager::phaseQuestsCompleted)
        .Field("currentPhase", &LevelManager::currentPhase)
        .Field("phasesHolder", &LevelManager::phasesHolder)
        .Field("previousPhaseButton", &LevelManager::previousPhaseButton)
        .Field("nextPhaseButton", &LevelManager::nextPhaseButton)
        .Field("cameraPhaseButton", &LevelManager::cameraPhaseButton)
        .Field("phasesAnimator", &LevelManager::phasesAnimator)
        .Field("activeItem", &LevelManager::activeItem)
        .Field("outerItems", &LevelManager::outerItems)
        .Field("innerItemsHolder", &LevelManager::innerItemsHolder)
        .Field("characterHolder", &LevelManager::characterHolder)
        .Field("frontHandImageHolder", &LevelManager::frontHandImageHolder)
        .Field("backHandImageHolder", &LevelManager::backHandImageHolder)
        .Field("fingerImageHolders", &LevelManager::fingerImageHolders)
        .Field("iceFingersHolders", &LevelManager::iceFingersHolders)
        .Field("fingerCallusesHolders", &LevelManager::fingerCallusesHolders)
        .Field("frontHandCutsHolders", &LevelManager::frontHandCutsHolders)
        .Field("frontHandCutsCremeHolders", &LevelManager::frontHandCutsCremeHolders)
        .Field("glassImagesHolders", &LevelManager::glassImagesHolders)
        .Field("backHandCutsHolders", &LevelManager::backHandCutsHolders)
        .Field("biteImageHolder", &LevelManager::biteImageHolder)
        .Field("sewingWoundImageHolder", &LevelManager::sewingWoundImageHolder)
        .Field("frontHandExtensionImageHolder", &LevelManager::frontHandExtensionImageHolder)
        .Field("backHandExtensionImageHolder", &LevelManager::backHandExtensionImageHolder)
        .Field("zanoktice1Holders", &LevelManager::zanoktice1Holders)
        .Field("zanoktice2Holders", &LevelManager::zanoktice2Holders)
        .Field("characters", &LevelManager::characters)
        .Field("handBacks", &LevelManager::handBacks)
        .Field("handFronts", &LevelManager::handFronts)
        .Field("fingers", &LevelManager::fingers)
        .Field("iceFingers", &LevelManager::iceFingers)
        .Field("fingerCalluses", &LevelManager::fingerCalluses)
        .Field("frontHandCuts", &LevelManager::frontHandCuts)
        .Field("frontHandCremeCuts", &LevelManager::frontHandCremeCuts)
        .Field("glassImages", &LevelManager::glassImages)
        .Field("backHandCuts", &LevelManager::backHandCuts)
        .Field("biteImages", &LevelManager::biteImages)
        .Field("sewingWoundColours", &LevelManager::sewingWoundColours)
        .Field("frontHandExtensions", &LevelManager::frontHandExtensions)
        .Field("backHandExtensions", &LevelManager::backHandExtensions)
        .Field("zanoktice1", &LevelManager::zanoktice1)
        .Field("zanoktice2", &LevelManager::zanoktice2)
        .Field("settingsButtonHolder", &LevelManager::settingsButtonHolder)
        .Field("flashAnimator", &LevelManager::flashAnimator)
        .Field("cameraPanel", &LevelManager::cameraPanel)
        .Field("menuManager", &LevelManager::menuManager)
        .Field("turnHandButton", &LevelManager::turnHandButton)
        .Field("nextPatientButton", &LevelManager::nextPatientButton)
        .Field("clockAnimationHolder", &LevelManager::clockAnimationHolder)
        .Field("handAnimator", &LevelManager::handAnimator)
        .Field("biteCloseUpImageHolder", &LevelManager::biteCloseUpImageHolder)
        .Field("photoImageHolder", &LevelManager::photoImageHolder)
        .Field("happyFaces", &LevelManager::happyFaces)
        .Field("taskCelebration", &LevelManager::taskCelebration)
        .Field("phaseCelebration", &LevelManager::phaseCelebration)
        .Field("finalePopup", &LevelManager::finalePopup)
        .Operation("ActivatePhase", &LevelManager::StartActivatePhase)
        .Operation("PreviousPhaseClicked", &LevelManager::PreviousPhaseClicked)
        .Operation("NextPhaseClicked", &LevelManager::NextPhaseClicked)
        .Operation("DeactivateOuterItemsMovement", &LevelManager::DeactivateOuterItemsMovement)
        .Operation("DeactivateInnerItemsMovement", &LevelManager::DeactivateInnerItemsMovement)
        .Operation("ActivateInnerItemsMovement", &LevelManager::ActivateInnerItemsMovement)
        .Operation("OpenSettings", &LevelManager::OpenSettings)
        .Operation("CloseSettings", &LevelManager::CloseSettings)
        .Operation("NextPatientButtonClicked", &LevelManager::NextPatientButtonClicked)
        .Operation("PlayClockAnimation", &LevelManager::PlayClockAnimation)
        .Operation("ToggleTurnHandButton", &LevelManager::ToggleTurnHandButton)
        .Operation("PatientTapped", &LevelManager::PatientTapped)
        .Operation("HandTapped", &LevelManager::HandTapped)
        .Validate(CheckLevel);
    // CheckTool measures allTargetItems, allFadeoutImages and allIndicatorImagesObjectHolders, not
    // the similarly named targetItems, fadeoutImages and indicatorImagesObjects, which are
    // registered alongside them. Several references matter to the check only when their flag is
    // on, for example parentItem with subItem, so the pairs should be set together.
    r.Add<HoldItemOverItem>("HoldItemOverItem")
        .Field("allTargetItems", &HoldItemOverItem::allTargetItems)
        .Field("targetItemsCountMin", &HoldItemOverItem::targetItemsCountMin)
        .Field("targetItemsCountMax", &HoldItemOverItem::targetItemsCountMax)
        .Field("targetItems", &HoldItemOverItem::targetItems)
        .Field("progressTime", &HoldItemOverItem::progressTime)
        .Field("itemAnimatedWhenOverItem", &HoldItemOverItem::itemAnimatedWhenOverItem)
        .Field("anim", &HoldItemOverItem::anim)
        .Field("animationName", &HoldItemOverItem::animationName)
        .Field("itemParticlePlayWhenOverItem", &HoldItemOverItem::itemParticlePlayWhenOverItem)
        .Field("itemParticlePlayWhenGrabed", &HoldItemOverItem::itemParticlePlayWhenGrabed)
        .Field("playAnimationWhenGrabbed", &HoldItemOverItem::playAnimationWhenGrabbed)
        .Field("grabbedAnimationName", &HoldItemOverItem::grabbedAnimationName)
        .Field("itemsProgressSpeed", &HoldItemOverItem::itemsProgressSpeed)
        .Field("fadeout", &HoldItemOverItem::fadeout)
        .Field("allFadeoutImages", &HoldItemOverItem::allFadeoutImages)
        .Field("fadeoutImages", &HoldItemOverItem::fadeoutImages)
        .Field("allIndicatorImagesObjectHolders",
               &HoldItemOverItem::allIndicatorImagesObjectHolders)
        .Field("indicatorImagesObjects", &HoldItemOverItem::indicatorImagesObjects)
        .Field("justDragToAppropriatePlace", &HoldItemOverItem::justDragToAppropriatePlace)
        .Field("animateWhenJustDragIsTrue", &HoldItemOverItem::animateWhenJustDragIsTrue)
        .Field("rub", &HoldItemOverItem::rub)
        .Field("opensPopup", &HoldItemOverItem::opensPopup)
        .Field("itemPopup", &HoldItemOverItem::itemPopup)
        .Field("justOpensPopup", &HoldItemOverItem::justOpensPopup)
        .Field("tutorialObjectHolder", &HoldItemOverItem::tutorialObjectHolder)
        .Field("buttonsHolder", &HoldItemOverItem::buttonsHolder)
        .Field("tutorialImageHolder", &HoldItemOverItem::tutorialImageHolder)
        .Field("thisItemTutorialImage", &HoldItemOverItem::thisItemTutorialImage)
        .Field("tutorialCheckImageObjectHolder", &HoldItemOverItem::tutorialCheckImageObjectHolder)
        .Field("needsWaitTime", &HoldItemOverItem::needsWaitTime)
        .Field("waitTime", &HoldItemOverItem::waitTime)
        .Field("subItem", &HoldItemOverItem::subItem)
        .Field("parentItem", &HoldItemOverItem::parentItem)
        .Field("opensPanel", &HoldItemOverItem::opensPanel)
        .Field("itemPanel", &HoldItemOverItem::itemPanel)
        .Field("playFinishedItemUsingParticle", &HoldItemOverItem::playFinishedItemUsingParticle)
        .Field("needSpriteSetAndAnimationPlay", &HoldItemOverItem::needSpriteSetAndAnimationPlay)
        .Field("spriteThatNeedsToBeSet", &HoldItemOverItem::spriteThatNeedsToBeSet)
        .Field("hideTargetGraphics", &HoldItemOverItem::hideTargetGraphics)
        .Field("itemDependsOnThisItem", &HoldItemOverItem::itemDependsOnThisItem)
        .Field("itemThatDependsOnThisItem", &HoldItemOverItem::itemThatDependsOnThisItem)
        .Field("itemNeedsToBeDoneBeforeThisOne", &HoldItemOverItem::itemNeedsToBeDoneBeforeThisOne)
        .Field("itemThatNeedToBeDone", &HoldItemOverItem::itemThatNeedToBeDone)
        .Field("additionalObjectAppearWhenItemIsActive",
               &HoldItemOverItem::additionalObjectAppearWhenItemIsActive)
        .Field("additionalObjectWhenItemActiveAnimated",
               &HoldItemOverItem::additionalObjectWhenItemActiveAnimated)
        .Field("additionalObjectAnimator", &HoldItemOverItem::additionalObjectAnimator)
        .Field("thisItemMakesCharacterSad", &HoldItemOverItem::thisItemMakesCharacterSad)
        .Field("thisItemOpensMiniGame", &HoldItemOverItem::thisItemOpensMiniGame)
        .Field("opensAppropriatePanel", &HoldItemOverItem::opensAppropriatePanel)
        .Field("popupItems", &HoldItemOverItem::popupItems)
        .Field("soundNeedsToPlayWhenOnTarget", &HoldItemOverItem::soundNeedsToPlayWhenOnTarget)
        .Field("soundName", &HoldItemOverItem::soundName)
        .Field("needsToShowClockAnimation", &HoldItemOverItem::needsToShowClockAnimation)
        .Field("goesToAppropriatePositionAndAnimate",
               &HoldItemOverItem::goesToAppropriatePositionAndAnimate)
        .Field("showAdditionalItem", &HoldItemOverItem::showAdditionalItem)
        .Field("additionalObjectHolder", &HoldItemOverItem::additionalObjectHolder)
        .Field("graphicsDissappearWhenTargetReached",
               &HoldItemOverItem::graphicsDissappearWhenTargetReached)
        .Field("itemDoneMark", &HoldItemOverItem::itemDoneMark)
        .Operation("StopHoldingItem", &HoldItemOverItem::StopHoldingItem)
        .Operation("EnableMovementForAllItems", &HoldItemOverItem::EnableMovementForAllItems)
        .Operation("WaitForItemToFinishWorking", &HoldItemOverItem::WaitForItemToFinishWorking)
        .Operation("SetSpriteForImageHolderAndPlayAnimation",
                   &HoldItemOverItem::SetSpriteForImageHolderAndPlayAnimation)
        .Validate(CheckTool);
    r.Add<PopupItem>("PopupItem")
        .Field("itemForThisPopup", &PopupItem::itemForThisPopup)
        .Field("popupItemSprite", &PopupItem::popupItemSprite)
        .Field("needsWaitTime", &PopupItem::needsWaitTime)
        .Field("timeWait", &PopupItem::timeWait)
        .Field("locked", &PopupItem::locked)
        .Field("lockIndex", &PopupItem::lockIndex)
        .Field("popup", &PopupItem::popup)
        .Operation("PopupItemClicked", &PopupItem::PopupItemClicked)
        .Validate([](const PopupItem& p, owie::LoadContext& ctx) {
            // The reference must lead to an object that carries the tool component. The null test
            // comes first so that an unset reference is reported and not followed.
            if (!p.itemForThisPopup || !p.itemForThisPopup->GetComponent<HoldItemOverItem>()) {
                Problem(ctx, "PopupItem", "itemForThisPopup",
                        "needs the object of a HoldItemOverItem");
            }
            // Slots run from 0 to 5, so a locked item with index 6 or -1 is reported. The index of
            // an item that is not locked is ignored.
            if (p.locked && (p.lockIndex < 0 || p.lockIndex >= 6)) {
                Problem(ctx, "PopupItem", "lockIndex", "must name one of the 6 unlock slots");
            }
        });
    // This type and the ones below it are added without a validator, so their fields have no rules
    // checked here.
    r.Add<TargetItem>("TargetItem")
        .Field("imageHolderForAnimatedSprite", &TargetItem::imageHolderForAnimatedSprite);
    // GameFinished is registered as an operation so that the scene can call it by name when the
    // mini game ends.
    r.Add<ItemGame>("ItemGame")
        .Field("partOfPhase", &ItemGame::partOfPhase)
        .Operation("GameFinished", &ItemGame::GameFinished);
    // Only fields are registered for this type, so the scene has no operation to call on it by
    // name. LevelManager refers to the popup that shows the finale through finalePopup.
    r.Add<Finale>("Finale")
        .Field("show", &Finale::show)
        .Field("waveHand", &Finale::waveHand)
        .Field("waveHands", &Finale::waveHands)
        .Field("sticker", &Finale::sticker)
        .Field("board", &Finale::board)
        .Field("photoButtons", &Finale::photoButtons)
        .Field("choices", &Finale::choices)
        .Field("flightDelay", &Finale::flightDelay)
        .Field("flightSeconds", &Finale::flightSeconds);
    r.Add<PatientEyes>("PatientEyes")
        .Field("reach", &PatientEyes::reach)
        .Field("speed", &PatientEyes::speed);
    // The delays and the move time are scene data, so they can be tuned without touching code. A
    // new setting has to be added to this chain as well as to the class before a scene can set it.
    r.Add<IdleHint>("IdleHint")
        .Field("hand", &IdleHint::hand)
        .Field("wiggleDelay", &IdleHint::wiggleDelay)
        .Field("wiggleEvery", &IdleHint::wiggleEvery)
        .Field("firstDelay", &IdleHint::firstDelay)
        .Field("repeatDelay", &IdleHint::repeatDelay)
        .Field("moveSeconds", &IdleHint::moveSeconds);
}

// Gives callers one place to reset what the level code shares beyond a single component. It does
// not undo the registrations above. If another level class gains static state, its reset belongs
// here too.
void ResetLevelState() {
    LevelManager::ResetShared();
}

}  // namespace game
