#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace owie {
class GridLayout;
class RectTransform;
class ScrollView;
class TypeRegistry;
}  // namespace owie

namespace game {

// The patient carousel, on the content object of a scroll view whose children are the
// patient cards. The strip follows the finger, snaps to the nearest card once it slows down,
// grows and lightens the card in the middle, and a tap on the middle card picks that patient
// and, 1.2 s later, opens the treatment behind the loading screen. While the strip rests, the
// card in the middle glows if a tap would pick it (its child "Glow" shown): taps on the others
// do nothing, so the child sees which one answers.
class ScrollRectSnapController : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    std::vector<float> snapPositions;
    float cellSizeX = 0, cellSizeY = 0;
    float spacing = 0;
    float currentCharCheckTemp = 0;
    owie::Vec3 newLerpPosition;
    bool lerping = false;
    float lerpingSpeed = 0.2f;
    bool holdingRect = false;
    float focusedElementScale = 1;
    float unfocusedElementsScale = 0.7f;
    std::vector<owie::Ref<owie::SceneObject>> listOfCharacters;
    bool horizontalList = true;
    owie::Ref<owie::SceneObject> backwardButton, forwardButton;
    bool buttonPressed = false;
    int32_t currentCharacter = 0;
    bool shadeUnfocusedCharacters = false;
    float shadePercentage = 0.5f;
    std::vector<owie::Ref<owie::Image>> shadeImages;
    owie::Ref<owie::SceneObject> crossPromotionPopup, nativeAd;
    bool nativeAdLoadedOnce = false;
    owie::Ref<owie::SceneObject> soundButton;

    void OnCreate() override;
    void OnFrame() override;

    void BackwardButtonPressed();
    void ForwardButtonPressed();
    void SelectCharacter(int32_t index);
    void SetButtonActive(owie::SceneObject* button);
    void SetButtonInactive(owie::SceneObject* button);
    void SetLerpPositionToClosestSnapPoint();
    void SetCurrentCharacter();

    // The snap window that holds axis position p: the first s with
    // snapPositions[s] - half - 1 < p <= snapPositions[s] + half; -1 when none does.
    static int SnapWindow(const std::vector<float>& snaps, float half, float p);
    // Scale of a card at distance d from the middle, for a snap step D.
    static float CardScale(float d, float step, float focused, float unfocused);
    // Grey level of its shading image.
    static float CardShade(float d, float step, float shade);

    static constexpr double kArrowGuardSeconds = 0.4;
    static constexpr double kSelectDelaySeconds = 1.2;
    static constexpr float kSnapSpeed = 100;

private:
    float Axis() const;
    int CardAt(int snapIndex) const;
    void ScaleAndShade();
    void ScaleCard(int card, float d);
    void ShadeCard(int card, float d, float scale);
    void StepTo(int card);
    void ShowWaitingCard();
    void SetGlow(int card, bool on);
    owie::Routine ArrowGuard();
    owie::Routine LoadTreatment();
    owie::ScrollView* scroll_ = nullptr;
    int glowing_ = -1;
};

}  // namespace game
