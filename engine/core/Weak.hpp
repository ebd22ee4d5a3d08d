#pragma once
#include <memory>

namespace engine {

// The alive cell every game object and component carries: true until Destroy is called on it (or
// on its object), freed with it at the end of the frame. A Weak<T> keeps the cell's weak side.
using LifeToken = std::shared_ptr<bool>;

inline LifeToken MakeLifeToken() { return std::make_shared<bool>(true); }

// A handle to an object or component that may be destroyed while the handle is kept. Objects never
// keep raw pointers to other objects across frames: they keep one of these and ask Get().
//
// One rule: a handle reads empty as soon as Destroy is called on its target (or the target's
// object or a parent of it), although the target stays in memory until the end of the frame. So
// code that destroys something and then reads its own handle to it gets nullptr.
template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    template <typename U>
    Weak(U* target) {  // NOLINT: implicit on purpose, like a pointer
        if (target) {
            ptr_ = target;
            life_ = target->Life();
            alive_ = target->Life().get();
        }
    }
    template <typename U>
    Weak(const Weak<U>& other) {
        if (T* target = other.Get()) {
            ptr_ = target;
            life_ = other.LifeRef();
            alive_ = other.AliveRef();
        }
    }

    // The target, or nullptr once Destroy was called on it (or it was never set).
    T* Get() const { return !life_.expired() && *alive_ ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
        alive_ = nullptr;
    }
    bool operator==(const Weak& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    const std::weak_ptr<bool>& LifeRef() const { return life_; }
    const bool* AliveRef() const { return alive_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<bool> life_;
    const bool* alive_ = nullptr;  // the cell life_ points to, read while life_ has not expired
};

}  // namespace engine
