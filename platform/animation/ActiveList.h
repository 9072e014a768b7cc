#pragma once

#include <algorithm>
#include <vector>

namespace owie {

// The components of one type that are switched on, for a pass over them each frame. Ones that
// leave during a pass are blanked and swept after it, so the pass never skips or repeats one;
// ones that join wait for the next pass.
template <class T>
class ActiveList {
public:
    void Add(T* item) { items_.push_back(item); }
    void Remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return;
        if (depth_ > 0) {
            *it = nullptr;
            swept_ = false;
        } else {
            items_.erase(it);
        }
    }
    template <class Fn>
    void ForEach(Fn&& fn) {
        ++depth_;
        size_t count = items_.size();
        for (size_t i = 0; i < count; ++i) {
            if (T* item = items_[i]) fn(*item);
        }
        if (--depth_ == 0 && !swept_) {
            std::erase(items_, nullptr);
            swept_ = true;
        }
    }
    size_t Size() const { return items_.size(); }

private:
    std::vector<T*> items_;
    int depth_ = 0;
    bool swept_ = true;
};

}  // namespace owie
