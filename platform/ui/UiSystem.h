#pragma once

namespace owie {

class World;
class SceneObject;
struct Vec2;

// The UI's frame work: layout of every canvas before pointer dispatch (a backend that draws
// lays out again before drawing), and the hit test that gives pointer presses to the topmost
// UI element under the finger.
class UiSystem {
public:
    static void Attach(World& world);
    static void Layout(World& world);
    // The topmost UI element that takes pointer hits at a screen point: the last drawn wins;
    // groups that do not block input let it through; masks clip their children.
    static SceneObject* HitAt(World& world, Vec2 screenPoint);
    static void Detach();

    static constexpr int kHitPriority = 0;
};

}  // namespace owie
