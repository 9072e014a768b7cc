#include "platform/core/RoutineScheduler.h"

#include <exception>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace owie {

void Routine::promise_type::unhandled_exception() {
    // No exception crosses the frame loop: the routine ends and says why.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine ended with an unknown exception");
    }
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (auto& s : slots_) {
        if (s.live && s.handle) s.handle.destroy();
        s = Slot{};
    }
    slots_.clear();
    freeSlots_.clear();
    timed_ = {};
    nextFrame_.clear();
    endOfFrame_.clear();
    live_ = 0;
}

RoutineId RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.Valid()) return {};
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.handle = routine.Release();
    s.owner = Ref<Component>(owner);
    s.live = true;
    s.running = false;
    s.cancelled = false;
    ++live_;
    RoutineId id{index, s.generation};
    Resume(id);
    // The first step may already have finished it.
    return IsRunning(id) ? id : RoutineId{};
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    if (id.slot >= slots_.size()) return false;
    const Slot& s = slots_[id.slot];
    return s.live && s.generation == id.generation && !s.cancelled;
}

void RoutineScheduler::Stop(RoutineId id) {
    if (!IsRunning(id)) return;
    Slot& s = slots_[id.slot];
    if (s.running) {
        // Destroying a coroutine from inside itself is undefined: finish it when it suspends.
        s.cancelled = true;
        return;
    }
    Free(id.slot);
}

void RoutineScheduler::Free(uint32_t index) {
    Slot& s = slots_[index];
    if (!s.live) return;
    Routine::Handle h = s.handle;
    s.handle = {};
    s.live = false;
    s.cancelled = false;
    s.owner = nullptr;
    if (++s.generation == 0) s.generation = 1;
    freeSlots_.push_back(index);
    --live_;
    // Destroy last: a local's destructor may start or stop other routines.
    if (h) h.destroy();
}

bool RoutineScheduler::OwnerAlive(const Slot& s) const {
    Component* c = s.owner.Get();
    return c && c->Object().ActiveInHierarchy();
}

void RoutineScheduler::Resume(RoutineId id) {
    if (!IsRunning(id)) return;
    Slot& s = slots_[id.slot];
    if (!OwnerAlive(s)) {
        Free(id.slot);
        return;
    }
    Routine::Handle h = s.handle;
    h.promise().waitKind = WaitKind::None;
    s.running = true;
    h.resume();
    // The slot vector may have grown while the routine ran.
    Slot& after = slots_[id.slot];
    after.running = false;
    if (after.cancelled || h.done()) {
        Free(id.slot);
        return;
    }
    Park(id);
}

void RoutineScheduler::Park(RoutineId id) {
    const auto& p = slots_[id.slot].handle.promise();
    switch (p.waitKind) {
        case WaitKind::Seconds:
            timed_.push({Time::GameTime() + p.waitSeconds, seq_++, Time::FrameCount(), id});
            break;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back(id);
            break;
        case WaitKind::NextFrame:
        case WaitKind::None:
            // Awaiting something we do not know is treated as one frame.
            nextFrame_.push_back({id, Time::FrameCount()});
            break;
    }
}

void RoutineScheduler::ResumeDue(double now, uint64_t frame) {
    // Only waits parked in an earlier frame are due, so Wait(0) still yields one frame.
    std::vector<Timed> parkedThisFrame;
    while (!timed_.empty()) {
        Timed top = timed_.top();
        if (top.at > now + kTimeEpsilon) break;
        timed_.pop();
        if (top.frame >= frame) {
            parkedThisFrame.push_back(top);
            continue;
        }
        Resume(top.id);
    }
    for (const Timed& t : parkedThisFrame) timed_.push(t);
}

void RoutineScheduler::ResumeNextFrame(uint64_t frame) {
    // A wait started earlier in this frame (by a frame callback, say) waits for the next one.
    auto parked = std::move(nextFrame_);
    nextFrame_.clear();
    for (const Parked& p : parked) {
        if (p.frame >= frame) nextFrame_.push_back(p);
    }
    for (const Parked& p : parked) {
        if (p.frame < frame) Resume(p.id);
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    auto due = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (RoutineId id : due) Resume(id);
}

}  // namespace owie
