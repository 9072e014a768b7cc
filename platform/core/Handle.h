#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace owie {

class Component;
class SceneObject;

// Generation-checked identity of a scene object or component: a handle held across frames finds
// "gone" once its target is destroyed, never a dangling pointer.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live entry
    friend bool operator==(ObjectId a, ObjectId b) {
        return a.index == b.index && a.generation == b.generation;
    }
};

class HandleTable {
public:
    static ObjectId Register(void* target);
    static void Release(ObjectId id);
    static void* Lookup(ObjectId id) {
        // Index 0 is never registered, so an empty id finds nothing whatever its generation.
        if (id.index >= entries_.size()) return nullptr;
        const Entry& entry = entries_[id.index];
        return entry.generation == id.generation ? entry.target : nullptr;
    }

private:
    struct Entry {
        void* target = nullptr;
        uint32_t generation = 1;
    };
    // Plain statics, not function-local ones: a lookup runs thousands of times a frame and
    // should not pay a guard check. An empty vector needs no dynamic initialisation.
    static inline std::vector<Entry> entries_;
    static inline std::vector<uint32_t> freeList_;
};

// A checked reference: converts to false and yields nullptr once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? target->Id() : ObjectId{}) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        // The table stores the base pointer; cast through it so derived offsets stay right.
        using Base = std::conditional_t<std::is_base_of_v<Component, T>, Component, SceneObject>;
        return static_cast<T*>(static_cast<Base*>(HandleTable::Lookup(id_)));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    ObjectId id_;
};

}  // namespace owie
