#include "platform/core/Handle.h"

namespace owie {

ObjectId HandleTable::Register(void* target) {
    auto& entries = entries_;
    auto& freeList = freeList_;
    if (entries.empty()) entries.emplace_back();  // index 0 stays empty
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(entries.size());
        entries.emplace_back();
    }
    entries[index].target = target;
    return {index, entries[index].generation};
}

void HandleTable::Release(ObjectId id) {
    auto& entries = entries_;
    if (id.index == 0 || id.index >= entries.size()) return;
    Entry& e = entries[id.index];
    if (e.generation != id.generation) return;
    e.target = nullptr;
    // Skip 0 on wrap so a stale id can never match again by accident.
    if (++e.generation == 0) e.generation = 1;
    freeList_.push_back(id.index);
}

}  // namespace owie
