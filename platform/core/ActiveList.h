#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace owie {

// The live members of one kind (running animators, trigger shapes), for a pass over them each
// frame in the order they joined. Adding and removing take constant time, so tearing down a
// scene of n members costs n, not n squared: a leaver's slot is blanked at once and the blanks
// are swept out once they make up half the list. Ones that leave during a pass are never
// visited after; ones that join wait for the next pass.
template <class T>
class ActiveList {
public:
    void Add(T* item) {
        if (!index_.emplace(item, items_.size()).second) return;
        items_.push_back(item);
    }
    void Remove(T* item) {
        auto it = index_.find(item);
        if (it == index_.end()) return;
        items_[it->second] = nullptr;
        index_.erase(it);
        ++blanks_;
        Sweep();
    }
    bool Contains(T* item) const { return index_.count(item) != 0; }
    template <class Fn>
    void ForEach(Fn&& fn) {
        ++depth_;
        size_t count = items_.size();
        for (size_t i = 0; i < count; ++i) {
            if (T* item = items_[i]) fn(*item);
        }
        --depth_;
        Sweep();
    }
    size_t Size() const { return index_.size(); }

private:
    void Sweep() {
        if (depth_ > 0 || blanks_ * 2 <= items_.size()) return;
        size_t kept = 0;
        for (T* item : items_) {
            if (!item) continue;
            index_[item] = kept;
            items_[kept++] = item;
        }
        items_.resize(kept);
        blanks_ = 0;
    }

    std::vector<T*> items_;
    std::unordered_map<T*, size_t> index_;
    size_t blanks_ = 0;
    int depth_ = 0;
};

}  // namespace owie
