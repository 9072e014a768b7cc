/*
 * Lays out the UI canvases in the input phase and finds the element under a screen point. Both
 * jobs take the canvases in the same order, lower sortingOrder first. Layout runs over a flat plan
 * kept in the world's context and rebuilt when the hierarchy or the canvas list changes; the hit
 * test walks the live tree and relies on the positions layout has set.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/PointerDispatch.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"

namespace owie {
namespace {

// The shown UI objects under the canvases, flattened in walk order (an object before its
// children), so that a frame's layout is one loop. Laying out runs no callbacks, so nothing
// joins or leaves during it; the plan is made again when the hierarchy has changed.
struct LayoutNode {
    RectTransform* rect;
    GridLayout* grid;
    int parent;  // the node whose rectangle this one lies in; -1 for the canvas's own
};
struct LayoutPlan {
    uint64_t version = 0;
    std::vector<Canvas*> canvases;
    // Canvases with 3 and 2 nodes give 3 and 5.
    std::vector<size_t> ends;  // one past each canvas's last node
    std::vector<LayoutNode> nodes;
    std::vector<Rect> rects;  // each node's own rectangle this frame
};

void AddNodes(SceneObject& o, int parent, std::vector<LayoutNode>& nodes) {
    // An inactive object takes its whole subtree out of the plan.
    if (!o.ActiveInHierarchy()) return;
    RectTransform* rect = nullptr;
    GridLayout* grid = nullptr;
    for (const auto& c : o.Components()) {
        if (!rect) rect = ComponentAs<RectTransform>(c.get());
        if (!grid) grid = ComponentAs<GridLayout>(c.get());
    }
    // An object with neither component gets no node, so its children lie in the rectangle of the
    // nearest ancestor that has one. A parent is pushed before its children, so its index is
    // always the smaller; Layout depends on that.
    if (rect || grid) {
        nodes.push_back({rect, grid, parent});
        parent = static_cast<int>(nodes.size() - 1);
    }
    for (int i = 0; i < o.ChildCount(); ++i) AddNodes(*o.Child(i), parent, nodes);
}

std::vector<Canvas*> CanvasesInDrawOrder(World& world) {
    std::vector<Canvas*> canvases;
    for (const auto& root : world.Roots()) {
        if (!root->ActiveInHierarchy()) continue;
        if (auto* c = root->GetComponent<Canvas>(); c && c->Enabled()) canvases.push_back(c);
    }
    // Stable, so canvases of equal order keep the order of the world's roots, and the later one
    // wins a hit.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

bool TakesHits(const SceneObject& o) {
    if (auto* img = o.GetComponent<Image>(); img && img->Enabled() && img->raycastTarget)
        return true;
    if (auto* txt = o.GetComponent<Text>(); txt && txt->Enabled() && txt->raycastTarget)
        return true;
    return false;
}

// Walks down with the parent's matrix and rectangle, so nothing is recomputed up the tree.
void HitTree(SceneObject& o, const Affine2D& parentMatrix, const Rect& parentRect, Vec3 world,
             SceneObject*& best) {
    if (!o.ActiveInHierarchy()) return;
    // A group that does not block input hides its whole subtree from the hit test, its own object
    // included.
    if (auto* g = o.GetComponent<UiGroup>(); g && g->Enabled() && !g->blocksRaycasts) return;
    Affine2D m =
        parentMatrix * Affine2D::FromTRS(o.LocalPosition(), o.LocalRotation(), o.LocalScale());
    // Without a RectTransform the parent's rectangle passes on to the children, and the object
    // itself cannot be hit.
    Rect own = parentRect;
    bool inside = false;
    if (auto* rect = o.GetComponent<RectTransform>()) {
        own = rect->LocalRectIn(rect->safeArea ? rect->SafeRectIn(parentRect) : parentRect);
        Vec3 local = m.Inverse().Apply(world);
        inside = own.Contains({local.x, local.y});
    }
    // A point outside a mask cannot hit its children, even where they reach beyond it.
    if (!inside && o.GetComponent<RectMask>()) return;
    // Later finds overwrite earlier ones, so a child beats its parent and a later sibling an
    // earlier one.
    if (inside && TakesHits(o)) best = &o;
    for (int i = 0; i < o.ChildCount(); ++i) HitTree(*o.Child(i), m, own, world, best);
}

}  // namespace

void UiSystem::Layout(World& world) {
    LayoutPlan& plan = world.Context().Service<LayoutPlan>();
    std::vector<Canvas*> canvases = CanvasesInDrawOrder(world);
    // The canvas list is compared as well because it also depends on enabled flags and
    // sortingOrder.
    if (plan.version != world.StructureVersion() || plan.canvases != canvases) {
        plan.nodes.clear();
        plan.ends.clear();
        for (Canvas* c : canvases) {
            AddNodes(c->Object(), -1, plan.nodes);
            plan.ends.push_back(plan.nodes.size());
        }
        plan.rects.resize(plan.nodes.size());
        plan.canvases = std::move(canvases);
        plan.version = world.StructureVersion();
    }
    // Runs on across canvases: each one starts where the last one's nodes ended.
    size_t i = 0;
    for (size_t k = 0; k < plan.canvases.size(); ++k) {
        Canvas* c = plan.canvases[k];
        c->Fit();
        const Rect area = c->LocalRect();
        for (; i < plan.ends[k]; ++i) {
            const LayoutNode& n = plan.nodes[i];
            // The parent's entry was filled earlier in this same loop.
            const Rect& in = n.parent < 0 ? area : plan.rects[static_cast<size_t>(n.parent)];
            if (n.rect) {
                // Worked out once, so the position and the stored rectangle rest on the same
                // anchors area.
                Rect anchors = n.rect->safeArea ? n.rect->SafeRectIn(in) : in;
                n.rect->ApplyLayoutIn(anchors);
                plan.rects[i] = n.rect->LocalRectIn(anchors);
            } else {
                plan.rects[i] = in;
            }
            // Comes after the object's own placement and before its children's nodes, so any
            // change it makes to their layout counts in this frame.
            if (n.grid && n.grid->Enabled()) n.grid->Arrange();
        }
    }
}

SceneObject* UiSystem::HitAt(World& world, Vec2 p) {
    Camera* cam = Camera::Main();
    if (!cam) return nullptr;
    Vec3 w = cam->ScreenToWorldPoint({p.x, p.y, 0});
    SceneObject* best = nullptr;
    for (Canvas* c : CanvasesInDrawOrder(world)) {
        SceneObject& root = c->Object();
        // The canvas's own placement is its world placement; children start from its rectangle.
        Affine2D m =
            Affine2D::FromTRS(root.LocalPosition(), root.LocalRotation(), root.LocalScale());
        Rect area = c->LocalRect();
        // Starts at the children: the canvas object itself is never a hit.
        for (int i = 0; i < root.ChildCount() && root.ActiveInHierarchy(); ++i) {
            HitTree(*root.Child(i), m, area, w, best);
        }
    }
    return best;
}

void UiSystem::Attach(WorldHooks& hooks) {
    World& world = hooks.GetWorld();
    hooks.AddSystem(FramePhase::Input, [&world] { Layout(world); });
    int finder =
        PointerDispatch::AddHitFinder([&world](Vec2 p) { return HitAt(world, p); }, kHitPriority);
    // The finder sits in PointerDispatch and holds a reference to the world, so it must be taken
    // out when the hooks go.
    hooks.OnRemove([finder] { PointerDispatch::RemoveHitFinder(finder); });
}

}  // namespace owie
