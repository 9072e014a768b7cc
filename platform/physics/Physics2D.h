#pragma once

#include "platform/core/Math.h"

namespace owie {

class TriggerShape;
class World;
class WorldHooks;

// Trigger overlaps and shape hits for one world per engine context.
//
// Every physics step finds the pairs of switched-on shapes (on objects active in hierarchy) that
// overlap, compares them with the previous step's pairs and, once all pairs are known, tells the
// active, switched-on components of both objects, each side getting the other side's shape:
//   OnOverlapBegin on the first step a pair overlaps (no Stay on that step),
//   OnOverlapStay  on every later step it still overlaps,
//   OnOverlapEnd   on the first step it no longer does. Switching a shape off or deactivating its
//                  object ends its pairs at the next step; only active components hear it, so an
//                  inactive object gets nothing, while a switched-off shape's own components do.
//                  A destroyed shape cannot be handed over once it is gone, so its partners get
//                  End while it is being destroyed; the destroyed side gets nothing.
// Within a step, Ends come first, then Begins, then Stays. Shapes on the same object never pair.
// A shape switched off and on again between two steps is not seen to leave.
class Physics2D {
public:
    // Hooks the overlap step into the hooks' world's physics steps and shape hits into pointer
    // presses, until the hooks go: then reporting stops and every pair is forgotten. Attaching
    // again moves everything to the new hooks' world; the earlier hooks do nothing more.
    static void Attach(WorldHooks& hooks);
    static bool IsAttached();

    // One overlap step; the world runs it. Callbacks may switch off, deactivate or destroy
    // shapes and objects.
    static void Step();

    // The topmost switched-on shape containing the point: smallest world z, and on a tie the one
    // later in hierarchy order (drawn last). Null when nothing is there or nothing is attached.
    static TriggerShape* OverlapPoint(Vec2 worldPoint);
    // The same among shapes that take presses (pointerTarget), switched off ones too when
    // pointerWhenOff says so. Presses go to this one's object.
    static TriggerShape* PointerTargetAt(Vec2 worldPoint);

    // After the UI (which asks first), before anything added later.
    static constexpr int kHitFinderPriority = 100;

private:
    friend class TriggerShape;
    static void Detach();
    static void Register(TriggerShape& shape);
    static void Unregister(TriggerShape& shape);
    static void ShapeDestroyed(TriggerShape& shape);
};

}  // namespace owie
