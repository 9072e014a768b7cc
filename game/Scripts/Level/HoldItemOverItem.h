#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace owie {
class TypeRegistry;
}

namespace game {

class ItemDragScript;
class LevelManager;

// A treatment tool in the tray. On creation it draws which of its candidate spots appear and
// destroys the rest; held over a drawn spot it works on it (for a time, while rubbing, or just
// by arriving) and reports one task to the level when every spot is done. While it works the
// other tools are locked.
class HoldItemOverItem : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    std::vector<owie::Ref<owie::SceneObject>> allTargetItems;
    int32_t targetItemsCountMin = 0;
    int32_t targetItemsCountMax = 0;
    std::vector<owie::Ref<owie::SceneObject>> targetItems;
    float progressTime = 1;
    std::vector<float> progressTimeByItem;
    std::vector<bool> itemsDone;
    bool itemAnimatedWhenOverItem = false;
    owie::Ref<owie::Animator> anim;
    std::string animationName;
    bool itemParticlePlayWhenOverItem = false;
    bool itemParticlePlayWhenGrabed = false;
    bool playAnimationWhenGrabbed = false;
    std::string grabbedAnimationName;
    float itemsProgressSpeed = 1;
    bool fadeout = false;
    std::vector<owie::Ref<owie::Image>> allFadeoutImages;
    std::vector<owie::Ref<owie::Image>> fadeoutImages;
    std::vector<owie::Ref<owie::SceneObject>> allIndicatorImagesObjectHolders;
    std::vector<owie::Ref<owie::SceneObject>> indicatorImagesObjects;
    bool justDragToAppropriatePlace = false;
    bool animateWhenJustDragIsTrue = false;
    bool rub = false;
    bool opensPopup = false;
    owie::Ref<owie::SceneObject> itemPopup;
    bool justOpensPopup = false;
    owie::Ref<owie::SceneObject> tutorialObjectHolder;
    owie::Ref<owie::SceneObject> buttonsHolder;
    owie::Ref<owie::Image> tutorialImageHolder;
    owie::Sprite thisItemTutorialImage;
    owie::Ref<owie::SceneObject> tutorialCheckImageObjectHolder;
    bool needsWaitTime = false;
    float waitTime = 0;
    bool subItem = false;
    owie::Ref<owie::SceneObject> parentItem;
    int32_t subItemIndex = 0;
    bool opensPanel = false;
    owie::Ref<owie::SceneObject> itemPanel;
    bool playFinishedItemUsingParticle = false;
    owie::Ref<owie::SceneObject> activeGameobject;
    bool needSpriteSetAndAnimationPlay = false;
    owie::Sprite spriteThatNeedsToBeSet;
    bool hideTargetGraphics = false;
    bool itemDependsOnThisItem = false;
    owie::Ref<HoldItemOverItem> itemThatDependsOnThisItem;
    bool itemNeedsToBeDoneBeforeThisOne = false;
    owie::Ref<HoldItemOverItem> itemThatNeedToBeDone;
    bool additionalObjectAppearWhenItemIsActive = false;
    bool additionalObjectWhenItemActiveAnimated = false;
    owie::Ref<owie::Animator> additionalObjectAnimator;
    bool thisItemMakesCharacterSad = false;
    bool thisItemOpensMiniGame = false;
    bool opensAppropriatePanel = false;
    std::vector<owie::Ref<owie::SceneObject>> popupItems;
    bool soundNeedsToPlayWhenOnTarget = false;
    std::string soundName;
    bool needsToShowClockAnimation = false;
    bool goesToAppropriatePositionAndAnimate = false;
    bool showAdditionalItem = false;
    owie::Ref<owie::SceneObject> additionalObjectHolder;
    bool graphicsDissappearWhenTargetReached = false;
    owie::Ref<owie::Animator> itemDoneMark;

    void OnCreate() override;
    void OnFirstFrame() override;
    bool OnPointerDown(const owie::PointerEvent& e) override;
    void OnPointerUp(const owie::PointerEvent& e) override;
    void OnPause(bool paused) override;
    void OnOverlapBegin(owie::TriggerShape& other) override;
    void OnOverlapStay(owie::TriggerShape& other) override;
    void OnOverlapEnd(owie::TriggerShape& other) override;

    bool CheckIfAllItemsAreFinished() const;
    bool CheckIfAppropriatePanelIsOpened() const;
    bool CheckIfNeededItemIsFinishedForCurrentObject(const owie::SceneObject* item) const;
    void StopHoldingItem();
    void EnableMovementForAllItems();
    owie::Routine DisableMovementForAllItemsAfterTime(float time);
    void GoToPositionAndAnimate(owie::SceneObject* targetPosition, float timeOnPosition);
    void WaitForItemToFinishWorking(float time);
    owie::Routine WaitForItemToFinish(float time);
    void SetSpriteForImageHolderAndPlayAnimation();
    bool CheckIfAllSubitemsAreDone();
    // Adds this tool's one task to the current phase. A tool counts once, however often its
    // popup is picked again; false when it had already counted (or there is no controller).
    bool ReportTaskDone();
    // The spot the tool last arrived on, or the one last entered when it never arrived.
    owie::SceneObject* ReachedTarget() const;

    // Where `item` sits in targetItems; -1 when it is not a target.
    int IndexOfTarget(const owie::SceneObject* item) const;
    // One of its spots that is not done and has nothing left to wait for.
    bool CanTreatNow(const owie::SceneObject* spot) const;
    // It touches spots, and none of them is one it can treat now.
    bool OnWrongSpot() const;

    static constexpr float kRubThreshold = 0.02f;
    static constexpr float kWorkLeftDone = 1e-4f;
    static constexpr float kLockDelay = 0.4f;
    static constexpr float kPopupLockDelay = 0.05f;
    static constexpr float kArriveDistance = 10;
    static constexpr float kApproachStep = 1600;
    static constexpr float kApproachInterval = 0.02f;
    static constexpr float kSecondsOnPosition = 2;
    static constexpr float kDonePause = 0.7f;
    // The least time between two starts of the sound a tool makes while it works.
    static constexpr double kSoundRestartGap = 0.25;
    // Played on a tool tapped while another one has the turn.
    static constexpr const char* kLockedState = "ItemLocked";

private:
    // Easy touch: a tap lifts the tool and its spots glow; the next tap on a glowing spot
    // sends it there to work by itself, a tap anywhere else puts it back.
    void EasyLift();
    void EasyTap(owie::Vec2 screenPoint);
    owie::SceneObject* EasySpotAt(owie::Vec2 screenPoint) const;
    void ShowIndicatorsOfSpotsLeft();
    ItemDragScript* Drag() const;
    bool DragSwitchedOn() const;
    void Grab();
    void ReleaseSteps();
    bool TutorialClosesOnRelease() const;
    void ShowTutorial(bool show);
    void PlayCheckIcon(const std::string& state);
    void PlayOwnParticle(bool play);
    void PlayTargetParticle(owie::SceneObject* target);
    void HideTargetGraphics(owie::SceneObject* target);
    void MarkDone(int i);
    void HideIndicatorsButLast();
    void HideAllIndicators();
    void TargetDoneEffects(int i, owie::SceneObject* target);
    void CompleteTool();
    void PlayPrerequisiteBlink();
    void PlayTargetSound();
    void LetGo();
    void OpenPopup(int i, float lockDelay);
    void ReachEffects();
    void Play(const std::string& state);
    void PlayIdle();
    owie::Routine GoToPosition(owie::Ref<owie::SceneObject> target);
    void SetGraphicsAlpha(float alpha);
    void NoteTouch(owie::SceneObject* other, bool touching);

    bool alreadyWaiting = false;
    std::vector<int32_t> targetIndices;
    owie::Ref<owie::SceneObject> reachedTarget_;
    bool taskCounted_ = false;
    // Working on its own (waiting, or going to its spot): a tap is not a refused one.
    bool busy_ = false;
    // The press went to a locked tool; its release must not touch the drag component.
    bool refusedPress_ = false;
    // The spots (its own or others') its shape overlaps now.
    std::vector<owie::Ref<owie::SceneObject>> touching_;
};

}  // namespace game
