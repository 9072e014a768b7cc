#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace owie {
class TypeRegistry;
}

namespace game {

class HoldItemOverItem;

// A child who has stopped, unsure what to do, is shown: after `wiggleDelay` seconds without a
// touch the next tool to use wiggles ("Wiggle" on its animator), and again every
// `wiggleEvery` seconds; after `firstDelay` seconds a hand drags that tool to its spot once,
// and again after each `repeatDelay`. Any touch hides the hand and starts the count again.
// Neither shows while a popup or a mini-game is up, while a tool is at work or the loading
// screen covers the scene.
class IdleHint : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    // The hand picture; its UI group fades it.
    owie::Ref<owie::SceneObject> hand;
    float wiggleDelay = 3;
    float wiggleEvery = 3;
    float firstDelay = 6;
    float repeatDelay = 12;
    float moveSeconds = 1.6f;
    static constexpr const char* kWiggleState = "Wiggle";
    // From the hand picture's centre down from its fingertip, in layout units.
    static constexpr float kFingertip = 55;

    void OnCreate() override;
    void OnFrame() override;

    bool Showing() const { return showing_; }
    int Wiggles() const { return wiggles_; }
    // The tool the hint would show now, or none.
    HoldItemOverItem* ToolToShow() const;

private:
    bool Blocked() const;
    void Hide();
    void Place(float t);
    void Wiggle();

    double idle_ = 0;
    double nextAt_ = 0;
    double nextWiggleAt_ = 0;
    int wiggles_ = 0;
    bool showing_ = false;
    double shownFor_ = 0;
    owie::Ref<HoldItemOverItem> tool_;
    owie::Ref<owie::SceneObject> target_;
};

}  // namespace game
