#include "game/Scripts/Level/IdleHint.h"
#include <algorithm>
#include <vector>
#include "game/Scripts/Level/HoldItemOverItem.h"
#include "game/Scripts/Level/ItemDragScript.h"
#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiGroup.h"

namespace game {
namespace {

using owie::SceneObject;

bool OnScreen(const owie::SceneObject& o) {
    owie::Camera* cam = owie::Camera::Main();
    if (!cam) return false;
    owie::Vec3 s = cam->WorldToScreenPoint(o.Position());
    return s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(owie::Screen::Width()) &&
           s.y <= static_cast<float>(owie::Screen::Height());
}

// Resting at home and free to be taken.
bool Ready(const HoldItemOverItem& t) {
    auto* drag = t.Object().GetComponent<ItemDragScript>();
    return drag && drag->Enabled() && !drag->isHoldingItem && !drag->returningToStartPosition &&
           t.Object().ActiveInHierarchy() && OnScreen(t.Object());
}

// The first spot the tool can treat now: not done, shown, and free of any tool before it.
owie::SceneObject* SpotFor(const HoldItemOverItem& t) {
    for (size_t i = 0; i < t.targetItems.size() && i < t.itemsDone.size(); ++i) {
        owie::SceneObject* spot = t.targetItems[i].Get();
        if (t.itemsDone[i] || !spot || !spot->ActiveInHierarchy()) continue;
        if (t.itemNeedsToBeDoneBeforeThisOne &&
            !t.CheckIfNeededItemIsFinishedForCurrentObject(spot))
            continue;
        return spot;
    }
    return nullptr;
}

float Smooth(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3 - 2 * u);
}

}  // namespace

void IdleHint::OnCreate() {
    nextAt_ = firstDelay;
    nextWiggleAt_ = wiggleDelay;
    Hide();
}

HoldItemOverItem* IdleHint::ToolToShow() const {
    LevelManager* level = LevelManager::levelManager.Get();
    if (!level) return nullptr;
    std::vector<HoldItemOverItem*> tools;
    if (owie::SceneObject* tray = level->innerItemsHolder.Get()) {
        for (int i = 0; i < tray->ChildCount(); ++i) {
            if (auto* t = tray->Child(i)->GetComponent<HoldItemOverItem>()) tools.push_back(t);
        }
    }
    for (const auto& o : level->outerItems) {
        if (auto* t = o ? o->GetComponent<HoldItemOverItem>() : nullptr) tools.push_back(t);
    }
    // Left to right along the tray, as a child reads the tools.
    std::stable_sort(tools.begin(), tools.end(), [](HoldItemOverItem* a, HoldItemOverItem* b) {
        return a->Object().Position().x < b->Object().Position().x;
    });
    for (HoldItemOverItem* t : tools) {
        if (!t->CheckIfAllItemsAreFinished() && Ready(*t) && SpotFor(*t)) return t;
    }
    return nullptr;
}

bool IdleHint::Blocked() const {
    LevelManager* level = LevelManager::levelManager.Get();
    // A popup that has closed stays the menu manager's current one, so only what is up counts.
    if (!level || level->Covered()) return true;
    // A tool at work keeps every other tool locked.
    if (owie::SceneObject* tray = level->innerItemsHolder.Get()) {
        for (int i = 0; i < tray->ChildCount(); ++i) {
            auto* drag = tray->Child(i)->GetComponent<ItemDragScript>();
            if (drag && (!drag->Enabled() || drag->isHoldingItem)) return true;
        }
    }
    return false;
}

void IdleHint::Hide() {
    showing_ = false;
    shownFor_ = 0;
    if (hand) hand->SetActive(false);
}

void IdleHint::Place(float t) {
    if (!hand || !tool_ || !target_) return;
    owie::Vec3 from = tool_->Object().Position();
    owie::Vec3 to = target_->Position();
    // A moment on the tool, the drag, a moment on the spot.
    float hold = 0.25f;
    float u = Smooth((t - hold) / std::max(moveSeconds - 2 * hold, 0.1f));
    owie::Vec3 at = from + (to - from) * u;
    hand->SetPosition({at.x, at.y, hand->Position().z});
    // The fingertip, at the top of the picture, is what touches the tool and the spot.
    hand->SetLocalPosition(hand->LocalPosition() - owie::Vec3{0, kFingertip, 0});
    if (auto* group = hand->GetComponent<owie::UiGroup>()) {
        float in = std::clamp(t / hold, 0.0f, 1.0f);
        float out = std::clamp((moveSeconds - t) / hold, 0.0f, 1.0f);
        // Fully there while it moves: a pale hand goes unseen on a bright screen.
        group->alpha = std::min(in, out);
    }
}

void IdleHint::Wiggle() {
    HoldItemOverItem* t = ToolToShow();
    owie::Animator* a = t ? t->anim.Get() : nullptr;
    if (!a || std::none_of(a->states.begin(), a->states.end(),
                           [](const owie::AnimatorState& st) { return st.name == kWiggleState; }))
        return;
    a->Play(kWiggleState, 0, 0);
    ++wiggles_;
}

void IdleHint::OnFrame() {
    if (owie::Input::PointerDown() || owie::Input::PointerHeld() || Blocked()) {
        // A touch (or anything else going on) starts the count again.
        Hide();
        idle_ = 0;
        nextAt_ = firstDelay;
        nextWiggleAt_ = wiggleDelay;
        return;
    }
    double dt = owie::Time::DeltaTime();
    idle_ += dt;
    // The tool's own wiggle comes first, and between the hand's showings.
    if (!showing_ && idle_ >= nextWiggleAt_ && idle_ < nextAt_) {
        Wiggle();
        nextWiggleAt_ = idle_ + wiggleEvery;
    }
    if (showing_) {
        shownFor_ += dt;
        if (!tool_ || !target_ || shownFor_ >= moveSeconds) {
            Hide();
            nextAt_ = idle_ + repeatDelay;
            nextWiggleAt_ = idle_ + wiggleEvery;
            return;
        }
        Place(static_cast<float>(shownFor_));
        return;
    }
    if (idle_ < nextAt_) return;
    HoldItemOverItem* t = ToolToShow();
    if (!t || !hand) {
        nextAt_ = idle_ + repeatDelay;
        return;
    }
    tool_ = t;
    target_ = SpotFor(*t);
    showing_ = true;
    shownFor_ = 0;
    hand->SetActive(true);
    Place(0);
}

void IdleHint::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<IdleHint>("IdleHint")
        .Field("hand", &IdleHint::hand)
        .Field("wiggleDelay", &IdleHint::wiggleDelay)
        .Field("wiggleEvery", &IdleHint::wiggleEvery)
        .Field("firstDelay", &IdleHint::firstDelay)
        .Field("repeatDelay", &IdleHint::repeatDelay)
        .Field("moveSeconds", &IdleHint::moveSeconds);
}

}  // namespace game
