/*
 * Ties an object to its runtime: creation and searches go to the current runtime, while changes of
 * activation, parent and components are reported to the runtime the object was made in. Flags that
 * depend on ancestors are worked out by walking up the transforms.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/Behaviour.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string objectName) : name(std::move(objectName)), runtime_(runtime) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string objectName) { return Runtime::Current().CreateObject(std::move(objectName)); }

GameObject* GameObject::Find(std::string_view objectName) { return Runtime::Current().Find(objectName); }

GameObject* GameObject::FindWithTag(std::string_view objectTag) { return Runtime::Current().FindWithTag(objectTag); }

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view objectTag) {
    return Runtime::Current().FindAllWithTag(objectTag);
}

bool GameObject::ComputeActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject().activeSelf_) return false;
    }
    return true;
}

bool GameObject::dontDestroyOnLoad() const {
    // One persistent ancestor is enough, so children are kept along with their parent.
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (t->gameObject().persistent_) return true;
    }
    return false;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    runtime_.OnActivationChanged(*this);
}

void GameObject::OnHierarchyChanged() {
    runtime_.reparented_.push_back(this);
    runtime_.OnActivationChanged(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    raw->ownerGoing_ = destroyRequested_;
    // A component that joins an object already marked for destruction starts out as not alive.
    if (destroyRequested_) *raw->life_ = false;
    // Counted before the push, so the newcomer is not told of itself. Looping by index also holds
    // if a sibling adds another component in its callback and the vector reallocates.
    const size_t siblings = components_.size();
    components_.push_back(std::move(component));
    ++componentsVersion_;
    for (size_t i = 0; i < siblings; ++i) components_[i]->OnSiblingAdded(*raw);
    runtime_.OnComponentAdded(*raw);
    return raw;
}

}  // namespace engine
