#pragma once
#include <cstdint>
#include <vector>
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace owie {
class TypeRegistry;
}

namespace game {

class HoldItemOverItem;

// The x-ray bone puzzle: loose bone pieces are dragged onto the slots with the same index, each
// match fills the progress bar by one share, and a full bar wins the game for the x-ray tool.
class BonePuzzleManager : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    std::vector<owie::Ref<owie::SceneObject>> boneParts;
    owie::Ref<owie::Image> progressBar;
    float progressBarFillSpeed = 0.05f;
    float bonePartsReturningSpeed = 10;
    float bonePartsDraggingSpeed = 10;
    int32_t maxPoints = 1;
    static inline int32_t points = 0;
    owie::Ref<HoldItemOverItem> rendgenItem;
    // The game's own celebration in its panel ("Celebrate"), played to its end before the
    // panel closes.
    owie::Ref<owie::Animator> celebration;
    static inline owie::Ref<BonePuzzleManager> bonePuzzleManager;

    void OnEnable() override;

    void StartGame();
    void UpdateProgressBar();
    void GameCompleted();

    // Whether the winning routine has been started in the current game.
    bool CompletionStarted() const { return completionStarted_; }

    static constexpr double kStartDelay = 0.02;
    static constexpr double kFillInterval = 0.02;
    static constexpr float kFillSlack = 0.01f;
    static constexpr double kCompletionDelay = 0.2;

    static constexpr const char* kCelebrateState = "Celebrate";
    static void ResetShared();

private:
    owie::Routine SetUpGame();
    owie::Routine Fill();
    owie::Routine Complete();
    // Once per game: a late match's fill routine and an earlier one can both see the last point.
    void StartCompletionOnce();

    float onePointFillAmount = 1;
    bool gameStarted = false;
    bool completionStarted_ = false;
};

}  // namespace game
