#pragma once
#include <memory>

namespace engine {

// The alive token every game object and component carries. A Weak<T> keeps a copy of the token's
// weak side, so it reads as empty as soon as its target is destroyed.
using LifeToken = std::shared_ptr<const bool>;

inline LifeToken MakeLifeToken() { return std::make_shared<const bool>(true); }

// A handle to an object or component that may be destroyed while the handle is kept. Objects never
// keep raw pointers to other objects across frames: they keep one of these and ask Get().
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
        }
    }
    template <typename U>
    Weak(const Weak<U>& other) : ptr_(other.Get()), life_(other.Get() ? other.LifeRef() : std::weak_ptr<const bool>{}) {}

    // The target, or nullptr once it has been destroyed (or was never set).
    T* Get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { ptr_ = nullptr; life_.reset(); }
    bool operator==(const Weak& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    const std::weak_ptr<const bool>& LifeRef() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const bool> life_;
};

}  // namespace engine
