#include "platform/core/Handle.h"

namespace owie {

std::vector<HandleTable::Entry>& HandleTable::Entries() {
    static std::vector<Entry> entries(1);  // index 0 stays empty
    return entries;
}

std::vector<uint32_t>& HandleTable::FreeList() {
    static std::vector<uint32_t> freeList;
    return freeList;
}

ObjectId HandleTable::Register(void* target) {
    auto& entries = Entries();
    auto& freeList = FreeList();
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
    auto& entries = Entries();
    if (id.index == 0 || id.index >= entries.size()) return;
    Entry& e = entries[id.index];
    if (e.generation != id.generation) return;
    e.target = nullptr;
    // Skip 0 on wrap so a stale id can never match again by accident.
    if (++e.generation == 0) e.generation = 1;
    FreeList().push_back(id.index);
}

}  // namespace owie
