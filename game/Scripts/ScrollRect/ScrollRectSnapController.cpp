/*
 * Runs a strip of patient cards that snaps to one centred card and starts the treatment when that
 * card is chosen. OnCreate lays out the strip and computes one snap position per card; these are
 * positions of the strip, not of the cards. OnFrame then works out the centred card from the
 * strip's position, starts or advances a glide, and updates scale, shade, arrows and glow. The
 * arrow buttons only set a glide target and leave the movement to OnFrame. SelectCharacter checks
 * the card's CharacterLock and hands the scene change to the MenuManager on "Canvas".
 */
#include "game/Scripts/ScrollRect/ScrollRectSnapController.h"

#include <algorithm>
#include <cmath>

#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "game/Scripts/ScrollRect/CharacterLock.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiGroup.h"

namespace game {

using owie::SceneObject;
using owie::Vec2;
using owie::Vec3;

// Each window runs from just above snap - half - 1 up to snap + half, so neighbours overlap by one
// unit and the lower index wins. With snaps 500, 0, -500 and half 250, p = 250 gives 0 and p = 249
// gives 1. Beyond the ends, at p = 751 for example, the result is -1, and callers then keep what
// they had.
int ScrollRectSnapController::SnapWindow(const std::vector<float>& snaps, float half, float p) {
    for (size_t s = 0; s < snaps.size(); ++s) {
        if (snaps[s] - half - 1 < p && p <= snaps[s] + half) return static_cast<int>(s);
    }
    return -1;
}

float ScrollRectSnapController::CardScale(float d, float step, float focused, float unfocused) {
    return std::max(unfocused, std::abs(d * (focused - unfocused) / std::abs(step) - focused));
}

// The same slope for the grey level, from 1 at the centre to shade one step away: shade 0.5 at
// half a step gives 0.75. There is no lower bound, so two steps away it would reach 0.
float ScrollRectSnapController::CardShade(float d, float step, float shade) {
    return std::abs((1 - shade) * d / std::abs(step) - 1);
}

float ScrollRectSnapController::Axis() const {
    Vec3 p = Object().LocalPosition();
    return horizontalList ? p.x : p.y;
}

// A vertical list runs its snap points the other way round; the mapping is its own inverse,
// so it also gives a card's snap index.
int ScrollRectSnapController::CardAt(int snapIndex) const {
    // With three cards in a vertical list, snap 0 belongs to card 2 and snap 2 to card 0.
    int n = static_cast<int>(snapPositions.size());
    return horizontalList ? snapIndex : n - 1 - snapIndex;
}

void ScrollRectSnapController::OnCreate() {
    currentCharacter = 0;
    nativeAdLoadedOnce = false;
    lerping = false;
    buttonPressed = false;
    glowing_ = -1;
    SceneObject* parent = Object().Parent();
    scroll_ = parent ? parent->GetComponent<owie::ScrollView>() : nullptr;
    auto* grid = Object().GetComponent<owie::GridLayout>();
    auto* rect = Object().GetComponent<owie::RectTransform>();
    if (grid) {
        Vec2 d = grid->cellSize;
        // A near-zero cell size means the grid has none set, so it takes this component's size.
        // Otherwise the grid's own size wins and is copied back, because the arithmetic below uses
        // the fields.
        if (d.x * d.x + d.y * d.y < 9.99999944e-11f) {
            grid->cellSize = {cellSizeX, cellSizeY};
        } else {
            cellSizeX = grid->cellSize.x;
            cellSizeY = grid->cellSize.y;
        }
    }
    // The viewport is made exactly one card in size.
    if (auto* parentRect = parent ? parent->GetComponent<owie::RectTransform>() : nullptr)
        parentRect->SetSize({cellSizeX, cellSizeY});
    if (scroll_) {
        scroll_->horizontal = horizontalList;
        scroll_->vertical = !horizontalList;
    }
    if (grid) {
        float along = horizontalList ? grid->spacing.x : grid->spacing.y;
        // Spacing follows the same idea: an unset grid takes the field, and a grid with spacing
        // along the list overrides it. Spacing across the list only changes neither.
        if (grid->spacing.x == 0 && grid->spacing.y == 0) {
            grid->spacing = horizontalList ? Vec2{spacing, 0} : Vec2{0, spacing};
        } else if (along != 0) {
            spacing = along;
        }
        grid->startAxis = horizontalList ? 1 : 0;
        grid->constraint = horizontalList ? 2 : 1;
        grid->constraintCount = 1;
    }
    float card = horizontalList ? cellSizeX : cellSizeY;
    // Half the distance between two card centres: the half-width of a snap window here, and
    // doubled it is the step used for scaling and shading.
    currentCharCheckTemp = (card + spacing) * 0.5f;
    snapPositions.clear();
    listOfCharacters.clear();
    for (int i = 0; i < Object().ChildCount(); ++i) {
        SceneObject* c = Object().Child(i);
        // Children with "Native" in their name are not cards. They get no index, so card indexes
        // can differ from child indexes; the check in RegisterType counts the same way.
        if (c->Name().find("Native") == std::string::npos) listOfCharacters.emplace_back(c);
    }
    auto n = static_cast<float>(listOfCharacters.size());
    // Three cards of 400 with spacing 100 give a length of 1400 and snap positions 500, 0 and
    // -500.
    float length = card * n + spacing * (n - 1);
    if (rect) rect->SetSize(horizontalList ? Vec2{length, cellSizeY} : Vec2{cellSizeX, length});
    // The first entry is added even when there are no cards, so the lookup for the opening
    // position has something to read.
    snapPositions.push_back(length * 0.5f - card * 0.5f);
    for (size_t i = 1; i < listOfCharacters.size(); ++i)
        snapPositions.push_back(snapPositions[i - 1] - (card + spacing));
    // The strip opens on the first patient, in the middle of the screen.
    Vec3 at = Object().LocalPosition();
    (horizontalList ? at.x : at.y) = snapPositions[static_cast<size_t>(CardAt(0))];
    Object().SetLocalPosition(at);
    newLerpPosition = at;
    // Every card is set once here because the per-frame pass touches just the centred card and its
    // two neighbours.
    for (size_t i = 0; i < listOfCharacters.size(); ++i) {
        float s = i == 0 ? focusedElementScale : unfocusedElementsScale;
        if (listOfCharacters[i]) listOfCharacters[i]->SetLocalScale({s, s, 1});
        if (i == 0 || !shadeUnfocusedCharacters || i >= shadeImages.size() || !shadeImages[i])
            continue;
        owie::Color& c = shadeImages[i]->color;
        c = {shadePercentage, shadePercentage, shadePercentage, c.a};
    }
}

void ScrollRectSnapController::SetLerpPositionToClosestSnapPoint() {
    int s = SnapWindow(snapPositions, currentCharCheckTemp, Axis());
    // Past either end no window matches, and no glide starts.
    if (s < 0) return;
    float to = snapPositions[static_cast<size_t>(s)];
    newLerpPosition = horizontalList ? Vec3{to, 0, 0} : Vec3{0, to, 0};
    currentCharacter = CardAt(s);
    lerping = true;
}

void ScrollRectSnapController::SetCurrentCharacter() {
    int s = SnapWindow(snapPositions, currentCharCheckTemp, Axis());
    if (s >= 0) currentCharacter = CardAt(s);
}

void ScrollRectSnapController::OnFrame() {
    int n = static_cast<int>(snapPositions.size());
    // With fewer than two snap points there is nothing to scroll between, and the code below
    // relies on a first and a last one.
    if (n < 2) return;
    // A finger anywhere on the screen stops a running glide: the target becomes the strip's
    // present place, so the glide below finds itself arrived and ends. An arrow press is exempt,
    // or the finger still on the arrow would cancel the glide it started.
    if ((owie::Input::PointerDown() || owie::Input::PointerHeld()) && !buttonPressed) {
        holdingRect = true;
        SetCurrentCharacter();
        newLerpPosition = Object().LocalPosition();
    }
    if (owie::Input::PointerUp()) holdingRect = false;
    // Stays 0 without a scroll view, so the strip snaps as soon as the finger is gone.
    float velocity = 0;
    if (scroll_) velocity = horizontalList ? scroll_->velocity.x : scroll_->velocity.y;
    // NaN is not below the limit.
    if (!lerping && !holdingRect && std::abs(velocity) < kSnapSpeed) {
        // This runs on every idle frame. A strip already at its snap point starts a glide and ends
        // it in the same frame, so lerping is false again when the glow is decided.
        SetLerpPositionToClosestSnapPoint();
    } else {
        SetCurrentCharacter();
    }
    ScaleAndShade();
    if (lerping) {
        float t = std::clamp(lerpingSpeed, 0.0f, 1.0f);
        Vec3 p = Object().LocalPosition();
        // Moves a fixed share of the remaining distance per frame: with t = 0.2, 100 units become
        // 80, then 64. The steps depend on the frame rate, and the last unit is closed by the jump
        // below.
        p = p + (newLerpPosition - p) * t;
        Object().SetLocalPosition(p);
        if ((p - newLerpPosition).Length() < 1) {
            Object().SetLocalPosition(newLerpPosition);
            // Leftover speed would carry the strip off its snap point again.
            if (scroll_) scroll_->velocity = {};
            lerping = false;
            // A quick move can leave cards it has passed at a scale in between, beyond the reach
            // of the per-frame pass, so all but the centred one are reset.
            for (int i = 0; i < static_cast<int>(listOfCharacters.size()); ++i) {
                if (i == currentCharacter || !listOfCharacters[static_cast<size_t>(i)]) continue;
                listOfCharacters[static_cast<size_t>(i)]->SetLocalScale(
                    {unfocusedElementsScale, unfocusedElementsScale, 1});
            }
        }
    }
    float p = Axis();
    // The margin turns an arrow off slightly before the strip reaches its end. With snaps 500, 0,
    // -500 and spacing 100, the arrow toward the last card is active at -449 and inactive at -450.
    float h = std::abs(spacing) * 0.5f;
    bool beforeLast = p > snapPositions[static_cast<size_t>(n - 1)] + h;
    bool afterFirst = p < snapPositions[0] - h;
    // In a vertical list the last snap point belongs to card 0, so the two arrows trade roles.
    SceneObject* towardLast = horizontalList ? forwardButton.Get() : backwardButton.Get();
    SceneObject* towardFirst = horizontalList ? backwardButton.Get() : forwardButton.Get();
    beforeLast ? SetButtonActive(towardLast) : SetButtonInactive(towardLast);
    afterFirst ? SetButtonActive(towardFirst) : SetButtonInactive(towardFirst);
    ShowWaitingCard();
}

void ScrollRectSnapController::ShowWaitingCard() {
    int want = -1;
    int k = currentCharacter;
    // A card glows only when the strip is at rest, no arrow press is pending and the card has no
    // closed lock: the state in which a tap would select it.
    if (!lerping && !holdingRect && !buttonPressed && k >= 0 &&
        static_cast<size_t>(k) < listOfCharacters.size()) {
        SceneObject* card = listOfCharacters[static_cast<size_t>(k)].Get();
        auto* lock = card ? card->GetComponent<CharacterLock>() : nullptr;
        if (card && (!lock || lock->lockType == 0)) want = k;
    }
    // Glow objects are switched only when the choice changes; -1 stands for none, and SetGlow
    // ignores it.
    if (want == glowing_) return;
    SetGlow(glowing_, false);
    SetGlow(want, true);
    glowing_ = want;
}

void ScrollRectSnapController::SetGlow(int card, bool on) {
    if (card < 0 || static_cast<size_t>(card) >= listOfCharacters.size()) return;
    SceneObject* o = listOfCharacters[static_cast<size_t>(card)].Get();
    if (SceneObject* glow = o ? o->Find("Glow") : nullptr) glow->SetActive(on);
}

void ScrollRectSnapController::ScaleAndShade() {
    int n = static_cast<int>(snapPositions.size());
    // ScaleAndShade needs at least one snap point for this clamp to be valid; OnFrame has already
    // left when there are fewer than two.
    int k = std::clamp(currentCharacter, 0, n - 1);
    float D = currentCharCheckTemp + currentCharCheckTemp;
    float p = Axis();
    float snap = snapPositions[static_cast<size_t>(k)];
    // The snap points are symmetric about 0, so a vertical list measures from -snap.
    float e = horizontalList ? snap - p : snap + p;
    // With a step of 500, card 1 centred at snap 0 and a horizontal strip at 100, e is -100. Card
    // 0 is then 400 from the centre, card 1 is 100 and card 2 is 600.
    if (k > 0) ScaleCard(k - 1, std::abs(e + D));
    ScaleCard(k, std::abs(e));
    if (k < n - 1) ScaleCard(k + 1, std::abs(e - D));
}

void ScrollRectSnapController::ScaleCard(int card, float d) {
    if (card < 0 || static_cast<size_t>(card) >= listOfCharacters.size()) return;
    float D = currentCharCheckTemp + currentCharCheckTemp;
    float s = CardScale(d, D, focusedElementScale, unfocusedElementsScale);
    if (SceneObject* o = listOfCharacters[static_cast<size_t>(card)].Get())
        o->SetLocalScale({s, s, 1});
    ShadeCard(card, d, s);
}

void ScrollRectSnapController::ShadeCard(int card, float d, float scale) {
    if (!shadeUnfocusedCharacters || static_cast<size_t>(card) >= shadeImages.size()) return;
    owie::Image* image = shadeImages[static_cast<size_t>(card)].Get();
    if (!image) return;
    float D = currentCharCheckTemp + currentCharCheckTemp;
    // When the shade and the unfocused scale are equal, the card's scale is reused as its grey
    // level, which also keeps it from dropping below that value.
    float g = shadePercentage == unfocusedElementsScale ? scale : CardShade(d, D, shadePercentage);
    // The image keeps its own alpha.
    image->color = {g, g, g, image->color.a};
}

void ScrollRectSnapController::SetButtonActive(SceneObject* button) {
    if (!button) return;
    if (auto* image = button->GetComponent<owie::Image>()) image->color = {1, 1, 1, 1};
    if (auto* b = button->GetComponent<owie::Button>()) b->interactable = true;
}

// The arrow stays visible, faded to 0.3, but no longer takes presses.
void ScrollRectSnapController::SetButtonInactive(SceneObject* button) {
    if (!button) return;
    if (auto* image = button->GetComponent<owie::Image>()) image->color = {1, 1, 1, 0.3f};
    if (auto* b = button->GetComponent<owie::Button>()) b->interactable = false;
}

// The card index must be in range; both arrow handlers check it first.
void ScrollRectSnapController::StepTo(int card) {
    buttonPressed = true;
    currentCharacter = card;
    Vec3 at = Object().LocalPosition();
    float to = snapPositions[static_cast<size_t>(CardAt(card))];
    // The target, not currentCharacter, is what carries the strip there: during the glide OnFrame
    // works currentCharacter out again from the position. The other axis keeps its present value.
    newLerpPosition = horizontalList ? Vec3{to, at.y, 0} : Vec3{at.x, to, 0};
    lerping = true;
    SoundManager::PlaySound("ButtonClick");
    StartRoutine(ArrowGuard());
}

void ScrollRectSnapController::BackwardButtonPressed() {
    if (currentCharacter - 1 < 0 || buttonPressed) return;
    StepTo(currentCharacter - 1);
}

void ScrollRectSnapController::ForwardButtonPressed() {
    if (currentCharacter >= static_cast<int>(snapPositions.size()) - 1 || buttonPressed) return;
    StepTo(currentCharacter + 1);
}

owie::Routine ScrollRectSnapController::ArrowGuard() {
    // The guard lasts a fixed time, whether or not the glide has finished, and further arrow
    // presses are ignored until it ends.
    co_await owie::Wait(kArrowGuardSeconds);
    buttonPressed = false;
}

void ScrollRectSnapController::SelectCharacter(int32_t index) {
    int k = currentCharacter;
    if (k < 0 || static_cast<size_t>(k) >= listOfCharacters.size()) return;
    SceneObject* card = listOfCharacters[static_cast<size_t>(k)].Get();
    if (!card) return;
    auto* lock = card->GetComponent<CharacterLock>();
    auto* anim = card->GetComponent<owie::Animator>();
    if (!lock || lock->lockType == 0) {
        // Only the centred card can be chosen; a tap on a neighbour carries another index and is
        // ignored.
        if (index != k) return;
        SoundManager::PlaySound("CharacterSelected");
        GlobalVariables::selectedCharacterIndex = index;
        SceneObject* canvas = Object().GetWorld().Find("Canvas");
        auto* menu = canvas ? canvas->GetComponent<MenuManager>() : nullptr;
        // Input is blocked now because LoadingArrival does so only after the delay in
        // LoadTreatment, and a second tap in between would start a second load.
        if (menu && menu->loadingHolder) {
            if (auto* group = menu->loadingHolder->GetComponent<owie::UiGroup>())
                group->blocksRaycasts = true;
        }
        if (anim) anim->Play("CharacterSelected", 0, 0);
        StartRoutine(LoadTreatment());
        return;
    }
    if (lock->lockType == 2) {
        GlobalVariables::unlockingCharacter = card;
    } else if (index == k && anim) {
        // A locked patient still answers the finger: the padlock shakes and the clock ticks.
        SoundManager::PlaySound("SmallClockSound");
        // A card already showing its lock open is not thrown back into the locked animation,
        // though the sound still plays.
        if (!anim->IsInState("CharacterUnlocked")) anim->Play("CharacterLocked", 0, 0);
    }
}

owie::Routine ScrollRectSnapController::LoadTreatment() {
    co_await owie::Wait(kSelectDelaySeconds);
    // Must be set before the load, since the next scene's MenuManager reads it when it is created.
    GlobalVariables::playLoadingDepart = true;
    // The manager is looked up afresh after the wait, so no pointer from before it is kept.
    SceneObject* canvas = Object().GetWorld().Find("Canvas");
    if (auto* menu = canvas ? canvas->GetComponent<MenuManager>() : nullptr)
        menu->LoadSceneWithLoading("Level");
}

void ScrollRectSnapController::RegisterType(owie::TypeRegistry& registry) {
    using S = ScrollRectSnapController;
    registry.Add<S>("ScrollRectSnapController")
        .Field("cellSizeX", &S::cellSizeX)
        .Field("cellSizeY", &S::cellSizeY)
        .Field("spacing", &S::spacing)
        .Field("lerpingSpeed", &S::lerpingSpeed)
        .Field("focusedElementScale", &S::focusedElementScale)
        .Field("unfocusedElementsScale", &S::unfocusedElementsScale)
        .Field("horizontalList", &S::horizontalList)
        .Field("backwardButton", &S::backwardButton)
        .Field("forwardButton", &S::forwardButton)
        .Field("shadeUnfocusedCharacters", &S::shadeUnfocusedCharacters)
        .Field("shadePercentage", &S::shadePercentage)
        .Field("shadeImages", &S::shadeImages)
        .Field("crossPromotionPopup", &S::crossPromotionPopup)
        .Field("nativeAd", &S::nativeAd)
        .Field("soundButton", &S::soundButton)
        .Field("currentCharacter", &S::currentCharacter)
        .Field("lerping", &S::lerping)
        .Operation("BackwardButtonPressed", &S::BackwardButtonPressed)
        .Operation("ForwardButtonPressed", &S::ForwardButtonPressed)
        .Operation("SelectCharacter", &S::SelectCharacter)
        .Operation("SetButtonActive", &S::SetButtonActive)
        .Operation("SetButtonInactive", &S::SetButtonInactive)
        .Validate([](const S& s, owie::LoadContext& ctx) {
            owie::SceneObject* parent = s.Object().Parent();
            if (!parent || !parent->GetComponent<owie::ScrollView>())
                ctx.Problem("the carousel belongs on the content of a scroll view");
            int cards = 0;
            for (int i = 0; i < s.Object().ChildCount(); ++i) {
                if (s.Object().Child(i)->Name().find("Native") == std::string::npos) ++cards;
            }
            // Counted without the "Native" children, as in OnCreate; with fewer than two cards
            // OnFrame does no snapping at all.
            if (cards < 2) ctx.Problem("the carousel needs at least two cards");
            // shadeImages runs parallel to the card list, and cards beyond its end go unshaded.
            if (s.shadeUnfocusedCharacters && static_cast<int>(s.shadeImages.size()) < cards)
                ctx.Problem("shading needs one shadeImages entry per card");
        });
}

}  // namespace game
