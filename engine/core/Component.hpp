#pragma once
#include <string>

#include "engine/core/Weak.hpp"

namespace engine {

class GameObject;
class Transform;

// Something attached to a game object. Components are owned by their object and destroyed with it.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    // False once Destroy was called on this component or its object. Asked of every behaviour and
    // collider every frame, so it looks at the component alone (its object tells it when it goes).
    bool IsAlive() const { return !destroyRequested_ && !ownerGoing_ && owner_; }
    const LifeToken& Life() const { return life_; }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;

protected:
    Component() = default;
    // Told once, at the call, when Destroy is called on this component or its object (its
    // OnDestroy waits for the frame's end): for what keeps tables of components, like the physics.
    virtual void OnDestroyRequested() {}
    // Told when another component joins its object, before that one wakes.
    virtual void OnSiblingAdded(Component&) {}

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* owner_ = nullptr;
    LifeToken life_ = MakeLifeToken();
    bool destroyRequested_ = false;
    bool ownerGoing_ = false;  // Destroy was called on the object
};

}  // namespace engine
