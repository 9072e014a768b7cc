#include "platform/ui/UiSystem.h"

#include <algorithm>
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

int hitFinderId = 0;

void LayoutTree(SceneObject& o, const Rect& parentRect) {
    if (!o.ActiveInHierarchy()) return;
    Rect own = parentRect;
    if (auto* r = o.GetComponent<RectTransform>()) {
        r->ApplyLayoutIn(parentRect);
        own = r->LocalRectIn(parentRect);
    }
    if (auto* g = o.GetComponent<GridLayout>(); g && g->Enabled()) g->Arrange();
    for (int i = 0; i < o.ChildCount(); ++i) LayoutTree(*o.Child(i), own);
}

std::vector<Canvas*> CanvasesInDrawOrder(World& world) {
    std::vector<Canvas*> canvases;
    for (const auto& root : world.Roots()) {
        if (!root->ActiveInHierarchy()) continue;
        if (auto* c = root->GetComponent<Canvas>(); c && c->Enabled()) canvases.push_back(c);
    }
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
    if (auto* g = o.GetComponent<UiGroup>(); g && g->Enabled() && !g->blocksRaycasts) return;
    Affine2D m =
        parentMatrix * Affine2D::FromTRS(o.LocalPosition(), o.LocalRotation(), o.LocalScale());
    Rect own = parentRect;
    bool inside = false;
    if (auto* rect = o.GetComponent<RectTransform>()) {
        own = rect->LocalRectIn(parentRect);
        Vec3 local = m.Inverse().Apply(world);
        inside = own.Contains({local.x, local.y});
    }
    if (!inside && o.GetComponent<RectMask>()) return;
    if (inside && TakesHits(o)) best = &o;
    for (int i = 0; i < o.ChildCount(); ++i) HitTree(*o.Child(i), m, own, world, best);
}

}  // namespace

void UiSystem::Layout(World& world) {
    for (Canvas* c : CanvasesInDrawOrder(world)) {
        c->Fit();
        LayoutTree(c->Object(), c->LocalRect());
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
        for (int i = 0; i < root.ChildCount() && root.ActiveInHierarchy(); ++i) {
            HitTree(*root.Child(i), m, area, w, best);
        }
    }
    return best;
}

void UiSystem::Attach(World& world) {
    Detach();
    world.AddSystem(FramePhase::Input, [&world] { Layout(world); });
    hitFinderId =
        PointerDispatch::AddHitFinder([&world](Vec2 p) { return HitAt(world, p); }, kHitPriority);
}

void UiSystem::Detach() {
    if (hitFinderId) PointerDispatch::RemoveHitFinder(hitFinderId);
    hitFinderId = 0;
}

}  // namespace owie
