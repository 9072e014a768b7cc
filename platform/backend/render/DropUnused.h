#pragma once

#include <cstdint>
#include <utility>

namespace owie {

namespace detail {
template <class T>
T& Held(T& item) {
    return item;
}
template <class K, class V>
V& Held(std::pair<const K, V>& item) {
    return item.second;
}
}  // namespace detail

// The backends' caches let go of what was not drawn for a while: every entry (a list's
// element, or a map's value) whose `lastUsed` frame is more than `keepFrames` before `frame`
// is handed to `release` and removed.
template <class Container, class Release>
void DropUnused(Container& entries, uint64_t frame, uint64_t keepFrames, Release release) {
    for (auto it = entries.begin(); it != entries.end();) {
        auto& held = detail::Held(*it);
        if (frame - held.lastUsed <= keepFrames) {
            ++it;
            continue;
        }
        release(held);
        it = entries.erase(it);
    }
}

}  // namespace owie
