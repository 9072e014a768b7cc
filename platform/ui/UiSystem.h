#pragma once

namespace owie {

class World;
class WorldHooks;
class SceneObject;
struct Vec2;

// The UI's frame work: layout of every canvas before pointer dispatch (a backend that draws
// lays out again before drawing), and the hit test that gives pointer presses to the topmost
// UI element under the finger.
class UiSystem {
public:
    // Layout in the hooks' world's input phase and its hit test for pointer presses, both until
    // the hooks go.
    static void Attach(WorldHooks& hooks);
    static void Layout(World& world);
    // The topmost UI element that takes pointer hits at a screen point: the last drawn wins;
    // groups that do not block input let it through; masks clip their children.
    static SceneObject* HitAt(World& world, Vec2 screenPoint);

    static constexpr int kHitPriority = 0;
};

}  // namespace owie
