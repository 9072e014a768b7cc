/*
 * Decides, when the ending photo becomes active, whether it stays a plain photo or plays the
 * finale. OnEnable asks the level whether treatment is finished, dresses the images for the
 * patient, records the sticker and starts Fly, which pops the sticker out, carries it to the board
 * slot and finally shows the choice buttons. The played_ flag makes this run once per object;
 * later showings go straight to the end state.
 */
#include "game/Scripts/Level/Finale.h"
#include <algorithm>
#include <cmath>
#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/StickerBoard.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

void SetActive(const owie::Ref<owie::SceneObject>& o, bool active) {
    if (o) o->SetActive(active);
}

owie::Vec2 SizeOf(const owie::SceneObject& o) {
    // Without a rectangle the object counts as one unit wide and high, so its scale alone is its
    // size.
    auto* rect = o.GetComponent<owie::RectTransform>();
    owie::Vec3 k = o.LossyScale();
    return rect ? owie::Vec2{rect->LocalRect().Size().x * k.x, rect->LocalRect().Size().y * k.y}
                : owie::Vec2{k.x, k.y};
}

}  // namespace

bool Finale::ChoicesShown() const {
    return choices && choices->ActiveInHierarchy();
}

void Finale::ShowPhoto(bool finale) {
    for (const auto& b : photoButtons) SetActive(b, !finale);
    // The choices start hidden in both cases; the finale turns them on when the sticker has landed
    // or on a later showing.
    SetActive(choices, false);
    if (show) show->Object().SetActive(finale);
}

void Finale::OnEnable() {
    LevelManager* level = LevelManager::levelManager.Get();
    bool finale = level && level->TreatmentFinished();
    ShowPhoto(finale);
    if (!finale || !show) return;
    if (played_) {
        // Shown again: as it ended, with the sticker on the board and the choice to make.
        if (board) board->Land();
        SetActive(choices, true);
        return;
    }
    // Set before anything starts, so hiding and showing the photo in mid-flight takes the branch
    // above instead of starting a second flight.
    played_ = true;
    int patient = GlobalVariables::selectedCharacterIndex;
    Dress(patient);
    // Kept at once: a child who leaves before the sticker lands has still earned it.
    if (board) board->Hold(patient);
    StickerBoard::Earn(patient);
    if (board) board->Show();
    show->Play("Finale", 0, 0);
    StartRoutine(Fly(patient));
}

void Finale::Dress(int patient) {
    if (patient < 0) return;
    // The sign test has to come before this cast, since a negative index would turn into a huge
    // one. An index past the end of a list leaves that image as it was.
    size_t p = static_cast<size_t>(patient);
    if (waveHand && p < waveHands.size()) waveHand->sprite = waveHands[p];
    if (sticker && board && p < board->stickers.size()) sticker->sprite = board->stickers[p];
}

owie::Routine Finale::Fly(int patient) {
    owie::Ref<owie::Image> flying = sticker;
    owie::Ref<StickerBoard> to = board;
    // The sticker pops out of the photo, then flies.
    owie::Vec3 full = flying ? flying->Object().LocalScale() : owie::Vec3{1, 1, 1};
    // The full scale is remembered first, because the pop starts from zero and has to end exactly
    // there.
    if (flying) flying->Object().SetLocalScale({0, 0, full.z});
    co_await owie::Wait(kPopAt);
    double popped = 0;
    while (flying && popped < kPopSeconds) {
        float u = static_cast<float>(popped / kPopSeconds);
        // Past full size and back, like something that lands with a bounce.
        float k = u < 0.7f ? 1.1f * u / 0.7f : 1.1f - 0.1f * (u - 0.7f) / 0.3f;
        flying->Object().SetLocalScale({full.x * k, full.y * k, full.z});
        co_await owie::NextFrame();
        popped += owie::Time::DeltaTime();
    }
    if (flying) flying->Object().SetLocalScale(full);
    // flightDelay counts from the start of the routine, so the pop's time is taken off: 1.5 - 0.6
    // - 0.3 leaves 0.6 s. A shorter delay waits zero.
    co_await owie::Wait(std::max(0.0, flightDelay - kPopAt - kPopSeconds));
    owie::Image* slot = to && patient >= 0 && static_cast<size_t>(patient) < to->slots.size()
                            ? to->slots[static_cast<size_t>(patient)].Get()
                            : nullptr;
    if (flying && slot) {
        owie::SceneObject& s = flying->Object();
        owie::Vec3 from = s.Position();
        owie::Vec3 scale = s.LocalScale();
        owie::Vec2 size = SizeOf(s);
        owie::Vec2 slotSize = SizeOf(slot->Object());
        // The ratio of widths drives both axes: a sticker 200 wide and a slot 50 wide give 0.25,
        // so halfway, with ease at 0.5, the scale is 0.625.
        float shrink = size.x > 0 ? slotSize.x / size.x : 1;
        double t = 0;
        while (t < flightSeconds) {
            if (!flying || !slot) co_return;
            float u = static_cast<float>(t / flightSeconds);
            float ease = u * u * (3 - 2 * u);
            // Read again each frame, so the flight still ends on the slot if the board is moving.
            owie::Vec3 there = slot->Object().Position();
            owie::Vec3 at = from + (there - from) * ease;
            // Up in an arc on its way, a little turn, and smaller as it nears the board.
            at.y += std::sin(3.14159265f * u) * 0.6f;
            s.SetPosition({at.x, at.y, from.z});
            s.SetLocalRotation(20 * std::sin(3.14159265f * u));
            float k = 1 + (shrink - 1) * ease;
            s.SetLocalScale({scale.x * k, scale.y * k, scale.z});
            co_await owie::NextFrame();
            t += owie::Time::DeltaTime();
        }
        s.SetActive(false);
    }
    if (to) {
        to->Land();
        if (auto* bounce = to->Object().GetComponent<owie::Animator>())
            bounce->Play("Landed", 0, 0);
    }
    // Reached without a board or a slot too, so the child still gets the buttons.
    SetActive(choices, true);
}

void Finale::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<Finale>("Finale")
        .Field("show", &Finale::show)
        .Field("waveHand", &Finale::waveHand)
        .Field("waveHands", &Finale::waveHands)
        .Field("sticker", &Finale::sticker)
        .Field("board", &Finale::board)
        .Field("photoButtons", &Finale::photoButtons)
        .Field("choices", &Finale::choices)
        .Field("flightDelay", &Finale::flightDelay)
        .Field("flightSeconds", &Finale::flightSeconds);
}

}  // namespace game
