#pragma once
#include <cstdint>
#include <optional>
#include <vector>
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace owie {
class TypeRegistry;
}

namespace game {

class HoldItemOverItem;

// The wound-stitching game: while the finger is down on the panel the needle follows it, and a
// thread is stitched when the needle touches its first collider and then its second. Stitching
// every thread finishes the needle tool's current wound.
class NeedleControls : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    float needleMovementSpeed = 10;
    bool holdingMouseDown = false;
    std::vector<owie::Ref<owie::SceneObject>> threads;
    int32_t threadsPatched = 0;
    owie::Ref<owie::SceneObject> needle;
    owie::Vec3 needleStartPosition;
    owie::Ref<owie::SceneObject> woundAnimationHolder;
    static inline owie::Ref<NeedleControls> needleControls;
    owie::Ref<HoldItemOverItem> needleItem;
    // The game's own celebration in its panel ("Celebrate"), played to its end before the
    // panel closes.
    owie::Ref<owie::Animator> celebration;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnEnable() override;
    void OnFrame() override;
    // A press that reaches the controller's object (the panel, or a pad under it) holds the
    // needle; the release lets go.
    bool OnPointerDown(const owie::PointerEvent& e) override;
    void OnPointerUp(const owie::PointerEvent& e) override;

    void MouseDown();
    void MouseUp();
    void StartGame();
    void AddPoint();
    bool CheckForLevelFinished() const;
    void GameCompleted();

    // Starts the winning routine unless it already runs for this game.
    void CompleteOnce();

    // Tilts for the tool's first and second wound, drawn when the controller is created.
    int32_t WoundAngle(int target) const;
    owie::Vec3 TopLimit() const { return topLimit; }

    static constexpr int kMaxThreads = 3;
    static constexpr int kMinAngle = -30;
    static constexpr int kMaxAngleExclusive = 0;
    static constexpr float kPointerDepth = 100;
    // A needle further than this behind the finger passes over threads.
    static constexpr float kCatchUpDistance = 2;
    static constexpr double kStartDelay = 0.2;
    static constexpr double kButtonsDelay = 0.2;
    static constexpr double kDoneMarkPause = 0.7;
    static constexpr double kFinishedLogDelay = 1.5;
    // Easy touch: how near the first collider the needle turns for the second (world units),
    // and how long it tries for each before it stops.
    static constexpr float kEasyNearDistance = 0.05f;
    static constexpr double kEasyStitchSeconds = 3;

    static constexpr const char* kCelebrateState = "Celebrate";
    static void ResetShared();

private:
    owie::Routine SetUpGame();
    // Easy touch: each tap sews the next thread by itself, through its first collider and on
    // to its second, at the needle's own speed.
    owie::Routine SewNextThread();
    std::optional<owie::Vec3> autopilot_;
    bool sewing_ = false;
    owie::Routine Complete();

    bool gameStarted = false;
    bool completing_ = false;
    int32_t woundAngle1 = 0;
    int32_t woundAngle2 = 0;
    owie::Vec3 topLimit{0, 1e9f, 0};
};

}  // namespace game
