#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"

namespace owie {

namespace detail {

// Remembers, per concrete component type, whether it is a given base type and at which offset.
// dynamic_cast walks the type's bases and compares their names on every call, which made it the
// largest single cost of a frame; each concrete type needs it only once.
class CastTable {
public:
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;

    // The remembered offset for `type`, or nullptr when the type has not been seen yet.
    const std::ptrdiff_t* Find(const std::type_info* type) const {
        if (slots_.empty()) return nullptr;
        for (size_t i = Hash(type);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_[i];
            if (s.type == type) return &s.offset;
            if (!s.type) return nullptr;
        }
    }
    void Remember(const std::type_info* type, std::ptrdiff_t offset) {
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        Place(type, offset);
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    // The address's bits mixed, high bits taken: type_infos lie close together, in a pattern
    // that shifts with every build, and low bits alone made long runs of probes.
    size_t Hash(const std::type_info* type) const {
        uint64_t mixed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(type)) *
                         0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(mixed >> shift_);
    }
    void Place(const std::type_info* type, std::ptrdiff_t offset) {
        size_t i = Hash(type);
        while (slots_[i].type) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = {type, offset};
        ++used_;
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        shift_ = 64;
        for (size_t n = slots_.size(); n > 1; n >>= 1) --shift_;
        used_ = 0;
        for (const Slot& s : old) {
            if (s.type) Place(s.type, s.offset);
        }
    }
    std::vector<Slot> slots_;
    size_t used_ = 0;
    int shift_ = 64;
};

}  // namespace detail

// `c` as a T, or nullptr when it is not one. The game is one executable (no component comes
// from a loaded library), so each type has one type_info and its address names the type.
template <class T>
T* ComponentAs(Component* c) {
    static_assert(std::is_base_of_v<Component, T>);
    if (!c) return nullptr;
    const std::type_info* type = &typeid(*c);
    if constexpr (std::is_final_v<T>) {
        // A final type can only be itself.
        return type == &typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        // One table per thread: scratch worlds may be checked beside the game's.
        static thread_local detail::CastTable table;
        const std::ptrdiff_t* offset = table.Find(type);
        if (!offset) {
            T* t = dynamic_cast<T*>(c);
            table.Remember(type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)
                                   : detail::CastTable::kNotA);
            return t;
        }
        if (*offset == detail::CastTable::kNotA) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + *offset);
    }
}

}  // namespace owie
