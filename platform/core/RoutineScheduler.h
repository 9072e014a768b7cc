#pragma once

#include <cstddef>
#include <cstdint>
#include <queue>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace owie {

// Runs every timed routine of the world. Timed waits sit in a heap ordered by resume time, so
// thousands of waiting routines cost nothing on frames where none is due.
class RoutineScheduler {
public:
    ~RoutineScheduler();

    // Runs the first step at once. The routine belongs to `owner` and ends with it.
    RoutineId Start(Routine routine, Component* owner);
    // Ends the routine; safe to call from inside the routine itself.
    void Stop(RoutineId id);
    bool IsRunning(RoutineId id) const;

    void ResumeDue(double now, uint64_t frame);
    // One-frame waits parked in an earlier frame than `frame`.
    void ResumeNextFrame(uint64_t frame);
    void ResumeEndOfFrame();
    void Clear();

    size_t LiveCount() const { return live_; }

    static constexpr double kTimeEpsilon = 1e-6;

private:
    struct Slot {
        Routine::Handle handle;
        Ref<Component> owner;
        uint32_t generation = 1;
        bool live = false;
        bool running = false;
        bool cancelled = false;
    };
    struct Timed {
        double at;
        uint64_t seq;
        uint64_t frame;
        RoutineId id;
        bool operator>(const Timed& o) const { return at != o.at ? at > o.at : seq > o.seq; }
    };

    void Resume(RoutineId id);
    void Park(RoutineId id);
    void Free(uint32_t slot);
    bool OwnerAlive(const Slot& s) const;

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::priority_queue<Timed, std::vector<Timed>, std::greater<>> timed_;
    struct Parked {
        RoutineId id;
        uint64_t frame;
    };
    std::vector<Parked> nextFrame_;
    std::vector<RoutineId> endOfFrame_;
    uint64_t seq_ = 0;
    uint64_t currentFrame_ = 0;
    double now_ = 0;
    size_t live_ = 0;
};

}  // namespace owie
