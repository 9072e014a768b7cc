#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace owie {
class TypeRegistry;
}

namespace game {

class MenuManager;
class HoldItemOverItem;

// The treatment scene's controller: dresses the chosen patient, shuffles the tool tray, keeps
// the per-phase task counters and steps between the three phases.
class LevelManager : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    owie::Ref<owie::SceneObject> successParticleHolder;
    std::vector<int32_t> phaseQuests;
    std::vector<int32_t> phaseQuestsCompleted;
    int32_t currentPhase = 0;
    std::vector<owie::Ref<owie::SceneObject>> phasesHolder;
    owie::Ref<owie::SceneObject> previousPhaseButton, nextPhaseButton, cameraPhaseButton;
    owie::Ref<owie::Animator> phasesAnimator;
    owie::Ref<owie::SceneObject> activeItem;
    std::vector<owie::Ref<owie::SceneObject>> outerItems;
    owie::Ref<owie::SceneObject> innerItemsHolder;
    owie::Ref<owie::SceneObject> characterHolder;
    owie::Ref<owie::Image> frontHandImageHolder, backHandImageHolder;
    std::vector<owie::Ref<owie::Image>> fingerImageHolders, iceFingersHolders,
        fingerCallusesHolders, frontHandCutsHolders, frontHandCutsCremeHolders, glassImagesHolders,
        backHandCutsHolders;
    owie::Ref<owie::Image> biteImageHolder, sewingWoundImageHolder, frontHandExtensionImageHolder,
        backHandExtensionImageHolder;
    std::vector<owie::Ref<owie::Image>> zanoktice1Holders, zanoktice2Holders;
    owie::Ref<owie::Animator> characterAnimator;
    std::vector<owie::Ref<owie::SceneObject>> characters;
    std::vector<owie::Sprite> handBacks, handFronts, fingers, iceFingers, fingerCalluses,
        frontHandCuts, frontHandCremeCuts, glassImages, backHandCuts, biteImages;
    std::vector<owie::Color> sewingWoundColours;
    std::vector<owie::Sprite> frontHandExtensions, backHandExtensions, zanoktice1, zanoktice2;
    owie::Ref<owie::SceneObject> settingsButtonHolder;
    owie::Ref<owie::Animator> flashAnimator;
    owie::Ref<owie::SceneObject> cameraPanel;
    owie::Ref<MenuManager> menuManager;
    owie::Ref<owie::SceneObject> turnHandButton, nextPatientButton;
    owie::Ref<owie::SceneObject> clockAnimationHolder;
    owie::Ref<owie::Animator> handAnimator;

    // The bite panel's close-up, given the treated patient's bite like the hand's bite spot.
    owie::Ref<owie::Image> biteCloseUpImageHolder;
    // The photo the camera takes at the end: the healed patient, smiling.
    owie::Ref<owie::Image> photoImageHolder;
    std::vector<owie::Sprite> happyFaces;
    // Celebrations: a pop ("Pop") where a tool's task was done, a burst ("Burst") across the
    // screen for a finished phase. Their clips start their own sounds and particles.
    owie::Ref<owie::Animator> taskCelebration;
    owie::Ref<owie::Animator> phaseCelebration;
    // The ending photo's popup, which shows the finale once every task is done (through its
    // Finale); opened here when the last task was not the photo itself.
    owie::Ref<owie::SceneObject> finalePopup;

    // The live controller.
    static inline owie::Ref<LevelManager> levelManager;

    void OnCreate() override;
    // Celebrates finished phases and keeps the buttons saying where to go on.
    void OnFrame() override;

    bool CheckIfPhaseIsFinished() const;
    // The "BigParticle" sound (when asked) and the success particles.
    void PlaySuccessEffect(bool withSound);
    // Adds one finished task to the current phase; false when the phase index has no counter.
    bool AddCompletedQuest();

    owie::Routine ActivatePhase();
    // Scene entry for ActivatePhase.
    void StartActivatePhase();
    void PreviousPhaseClicked();
    void NextPhaseClicked();
    void DeactivateOuterItemsMovement();
    void DeactivateInnerItemsMovement();
    void ActivateInnerItemsMovement();
    void OpenSettings();
    void CloseSettings();
    void NextPatientButtonClicked();
    void PlayClockAnimation();
    owie::Routine ClockAnimation();
    void ToggleTurnHandButton();
    // A tap on the patient: a giggle. A tap on the hand: a wiggle of that side (an object
    // with a "Wiggle" state).
    void PatientTapped();
    void HandTapped(owie::SceneObject* side);
    // Some tool that can be used now has a spot to treat on the side of the hand not shown.
    bool OtherSideHasWork() const;
    bool PhaseCelebrated(int phase) const;
    // A spot some tool of the scene has to treat.
    bool IsSpot(const owie::SceneObject* object) const;
    // The tool in the child's hand, or none.
    const HoldItemOverItem* HeldTool() const;
    // A task is done: the pop at `where`, as soon as no popup covers the treatment.
    void CelebrateTask(const owie::SceneObject* where);
    // A popup (or the loading screen) is over the treatment now.
    bool Covered() const;
    // A tool is held, locked, or on its way home.
    bool ToolAtWork() const;
    bool TreatmentFinished() const;

    // The tray rows and the x positions they are dealt.
    static constexpr int kTrayChildrenNeeded = 19;
    static constexpr float kFirstRowX = -280;
    static constexpr float kSecondRowX = 600;
    static constexpr float kRowStep = 140;
    static constexpr float kClockSeconds = 3.9f;
    static constexpr float kGiggleSeconds = 0.8f;

    static void ResetShared();

private:
    void CreatePatient(int patient);
    void AssignSprites(int patient);
    void ShuffleRow(const std::vector<int>& childIndices, float startX);
    void SetInnerItemsMovement(bool on);
    void CelebratePhase(size_t phase);
    void PlayCelebrations();
    void OpenFinaleWhenDue();
    void UpdateGuidingButtons();
    const std::vector<const HoldItemOverItem*>& Tools() const;
    owie::Routine Giggle();

    std::vector<bool> celebrated_;
    // Celebrations waiting for the popup over them to close: where each task was done, and
    // whether a phase's burst is due.
    std::vector<owie::Vec3> popsDue_;
    bool burstDue_ = false;
    // The tray's tools, as of the world's structure version toolsVersion_.
    mutable std::vector<const HoldItemOverItem*> tools_;
    mutable uint64_t toolsVersion_ = 0;
    bool giggling_ = false;
};

}  // namespace game
