#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/ActiveList.h"
#include "platform/core/Camera.h"
#include "platform/core/EngineContext.h"
#include "platform/core/PointerDispatch.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/TriggerShape.h"

namespace owie {
namespace {

enum class Phase : uint8_t { End, Begin, Stay };

// Shape ids carry a generation, so a key never names a later shape in a reused slot.
uint64_t KeyOf(const TriggerShape& shape) {
    ObjectId id = shape.Id();
    return (static_cast<uint64_t>(id.generation) << 32) | id.index;
}

struct Pair {
    uint64_t lo, hi;
    Ref<TriggerShape> a, b;  // a has key lo
    bool told = false;       // Begin has gone out, so End must follow
    friend bool operator<(const Pair& p, const Pair& q) {
        return p.lo != q.lo ? p.lo < q.lo : p.hi < q.hi;
    }
};

struct Candidate {
    Bounds2D bounds;
    WorldShape shape;
    TriggerShape* owner;
    const SceneObject* object;
    uint64_t key;
};

struct Left {
    float x;
    uint32_t index;
};

struct Event {
    Phase phase;
    Ref<TriggerShape> a, b;
};

struct State {
    World* world = nullptr;
    int attachment = 0;  // which hooks' step entry is the live one
    int finderId = 0;
    bool stepping = false;
    // Every created, not yet deleted shape of this context's worlds, in creation order.
    ActiveList<TriggerShape> shapes;
    std::vector<Pair> touching;  // sorted
    // Per-step scratch, kept to spare the allocations.
    std::vector<Pair> found;
    std::vector<Candidate> candidates;
    std::vector<Left> byLeft;
    std::vector<Event> events;
};

State& S(EngineContext& context) {
    return context.Service<State>();
}

State& S() {
    return S(EngineContext::Current());
}

void Call(Phase phase, Component& c, TriggerShape& other) {
    switch (phase) {
        case Phase::Begin:
            c.OnOverlapBegin(other);
            break;
        case Phase::Stay:
            c.OnOverlapStay(other);
            break;
        case Phase::End:
            c.OnOverlapEnd(other);
            break;
    }
}

// Tells the components of `receiver`'s object about `other`. Any callback may destroy, switch
// off or add components, so both sides are looked up again after every call.
void Notify(Phase phase, const Ref<TriggerShape>& receiver, const Ref<TriggerShape>& other) {
    TriggerShape* r = receiver.Get();
    if (!r) return;
    SceneObject* o = &r->Object();
    auto wants = [phase](const std::unique_ptr<Component>& c) {
        return phase == Phase::Stay ? c->WantsOverlapStay() : c->WantsOverlaps();
    };
    // Most objects have no hook for most phases: known before anything is looked up.
    if (std::none_of(o->Components().begin(), o->Components().end(), wants)) return;
    Ref<SceneObject> object(o);
    TriggerShape* x = other.Get();
    for (size_t i = 0; x && i < o->Components().size(); ++i) {
        const std::unique_ptr<Component>& c = o->Components()[i];
        if (!wants(c) || !c->IsActiveAndEnabled()) continue;
        Call(phase, *c, *x);
        o = object.Get();
        x = other.Get();
        if (!o) return;
    }
}

bool InWorld(const TriggerShape& shape, const World* world) {
    return &shape.Object().GetWorld() == world;
}

// Depth-first order as the world walks it: an object, then its children, then later siblings.
std::vector<int> HierarchyPath(const SceneObject* o) {
    std::vector<int> path;
    for (; o; o = o->Parent()) path.push_back(o->SiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

bool LaterInHierarchy(const TriggerShape& a, const TriggerShape& b) {
    const SceneObject& oa = a.Object();
    const SceneObject& ob = b.Object();
    if (&oa == &ob) {
        for (const auto& c : oa.Components()) {
            if (c.get() == &a) return false;
            if (c.get() == &b) return true;
        }
        return false;
    }
    // A descendant's longer path sorts after its ancestor's.
    return HierarchyPath(&ob) < HierarchyPath(&oa);
}

template <class Accept>
TriggerShape* TopmostAt(Vec2 point, Accept accept) {
    State& s = S();
    if (!s.world) return nullptr;
    TriggerShape* best = nullptr;
    float bestZ = 0;
    s.shapes.ForEach([&](TriggerShape& shape) {
        if (!accept(shape) || !InWorld(shape, s.world)) return;
        Affine2D m = shape.Object().LocalToWorld();
        if (!shape.PlacedBy(m).Contains(point)) return;
        if (!best || m.tz < bestZ || (m.tz == bestZ && LaterInHierarchy(shape, *best))) {
            best = &shape;
            bestZ = m.tz;
        }
    });
    return best;
}

SceneObject* HitOnScreen(Vec2 screenPoint) {
    Camera* camera = Camera::Main();
    if (!camera) return nullptr;
    Vec3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    TriggerShape* shape = Physics2D::PointerTargetAt(world.XY());
    return shape ? &shape->Object() : nullptr;
}

void FindPairs(State& s) {
    s.candidates.clear();
    s.shapes.ForEach([&s](TriggerShape& shape) {
        if (!shape.IsActiveAndEnabled() || !InWorld(shape, s.world)) return;
        WorldShape placed = shape.Placed();
        s.candidates.push_back({placed.Bounds(), placed, &shape, &shape.Object(), KeyOf(shape)});
    });
    // Sort and sweep along x: only shapes whose x ranges meet are compared. The sort moves
    // small keys, not the candidates.
    s.byLeft.clear();
    for (size_t i = 0; i < s.candidates.size(); ++i)
        s.byLeft.push_back({s.candidates[i].bounds.min.x, static_cast<uint32_t>(i)});
    std::sort(s.byLeft.begin(), s.byLeft.end(),
              [](const Left& p, const Left& q) { return p.x < q.x; });
    s.found.clear();
    size_t n = s.byLeft.size();
    for (size_t i = 0; i < n; ++i) {
        const Candidate& p = s.candidates[s.byLeft[i].index];
        for (size_t j = i + 1; j < n && s.byLeft[j].x <= p.bounds.max.x; ++j) {
            const Candidate& q = s.candidates[s.byLeft[j].index];
            if (p.object == q.object || !p.bounds.Overlaps(q.bounds) ||
                !Overlap(p.shape, q.shape)) {
                continue;
            }
            if (p.key < q.key) {
                s.found.push_back({p.key, q.key, p.owner, q.owner, false});
            } else {
                s.found.push_back({q.key, p.key, q.owner, p.owner, false});
            }
        }
    }
    std::sort(s.found.begin(), s.found.end());
}

// Compares this step's pairs with the last step's. Pairs whose shape is gone are dropped: the
// partner heard of it when it was destroyed.
void Compare(State& s) {
    s.events.clear();
    auto oldIt = s.touching.begin();
    auto newIt = s.found.begin();
    while (oldIt != s.touching.end() || newIt != s.found.end()) {
        if (newIt == s.found.end() || (oldIt != s.touching.end() && *oldIt < *newIt)) {
            if (oldIt->a && oldIt->b) s.events.push_back({Phase::End, oldIt->a, oldIt->b});
            ++oldIt;
        } else if (oldIt == s.touching.end() || *newIt < *oldIt) {
            s.events.push_back({Phase::Begin, newIt->a, newIt->b});
            ++newIt;
        } else {
            s.events.push_back({Phase::Stay, newIt->a, newIt->b});
            newIt->told = oldIt->told;
            ++oldIt;
            ++newIt;
        }
    }
    s.touching.swap(s.found);
}

// Marked before the callbacks run: one of them may destroy a shape of this very pair.
void MarkTold(State& s, const Event& e) {
    Pair probe{KeyOf(*e.a), KeyOf(*e.b), {}, {}, false};
    auto it = std::lower_bound(s.touching.begin(), s.touching.end(), probe);
    if (it != s.touching.end() && it->lo == probe.lo && it->hi == probe.hi) it->told = true;
}

}  // namespace

void Physics2D::Attach(WorldHooks& hooks) {
    EngineContext::Scope use(hooks.GetWorld().Context());
    Detach();
    State& s = S();
    s.world = &hooks.GetWorld();
    int attachment = s.attachment;
    hooks.AddSystem(FramePhase::PhysicsStep, [attachment] {
        if (S().attachment == attachment) Step();
    });
    s.finderId = PointerDispatch::AddHitFinder(HitOnScreen, kHitFinderPriority);
    hooks.OnRemove([attachment] {
        if (S().attachment == attachment) Detach();
    });
}

void Physics2D::Detach() {
    State& s = S();
    if (s.finderId) PointerDispatch::RemoveHitFinder(s.finderId);
    s.finderId = 0;
    ++s.attachment;
    s.world = nullptr;
    s.touching.clear();
    s.found.clear();
    s.candidates.clear();
    s.byLeft.clear();
    s.events.clear();
}

bool Physics2D::IsAttached() {
    return S().world != nullptr;
}

void Physics2D::Step() {
    State& s = S();
    if (!s.world || s.stepping) return;
    s.stepping = true;
    FindPairs(s);
    Compare(s);
    // Delivered only now, so callbacks see a finished step: every end, then every begin, then
    // every stay. A callback may detach us.
    for (Phase phase : {Phase::End, Phase::Begin, Phase::Stay}) {
        for (size_t i = 0; i < s.events.size() && s.world; ++i) {
            if (s.events[i].phase != phase) continue;
            Event e = s.events[i];
            if (e.phase == Phase::Begin && e.a && e.b) MarkTold(s, e);
            Notify(e.phase, e.a, e.b);
            Notify(e.phase, e.b, e.a);
        }
    }
    s.events.clear();
    s.stepping = false;
}

TriggerShape* Physics2D::OverlapPoint(Vec2 worldPoint) {
    return TopmostAt(worldPoint,
                     [](const TriggerShape& shape) { return shape.IsActiveAndEnabled(); });
}

TriggerShape* Physics2D::PointerTargetAt(Vec2 worldPoint) {
    return TopmostAt(worldPoint, [](const TriggerShape& shape) {
        return shape.pointerTarget && shape.Object().ActiveInHierarchy() &&
               (shape.Enabled() || shape.pointerWhenOff);
    });
}

// A shape joins its own world's context, whichever is current when it is made.
void Physics2D::Register(TriggerShape& shape) {
    S(shape.Object().GetWorld().Context()).shapes.Add(&shape);
}

// Shapes go while their world's context is current (the world sees to it), and a shape that
// never had an object was never listed.
void Physics2D::Unregister(TriggerShape& shape) {
    S().shapes.Remove(&shape);
}

void Physics2D::ShapeDestroyed(TriggerShape& shape) {
    State& s = S(shape.Object().GetWorld().Context());
    if (!s.world || !InWorld(shape, s.world)) return;
    uint64_t key = KeyOf(shape);
    std::vector<Ref<TriggerShape>> partners;
    std::erase_if(s.touching, [&](const Pair& p) {
        if (p.lo != key && p.hi != key) return false;
        // A partner whose Begin has not gone out yet this step hears nothing of the pair.
        if (p.told) partners.push_back(p.lo == key ? p.b : p.a);
        return true;
    });
    // It is still whole here, and this is the last chance to hand it over.
    Ref<TriggerShape> self(&shape);
    for (const auto& partner : partners) Notify(Phase::End, partner, self);
}

}  // namespace owie
