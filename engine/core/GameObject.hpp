#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Weak.hpp"

namespace engine {

class Behaviour;
class Runtime;

// A named thing in a scene: a transform, a tag, a collision layer, an active flag and components.
// Objects are created through Runtime (or GameObject::Create) and destroyed with Runtime::Destroy,
// which takes effect at the end of the frame.
class GameObject {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Creates an object in the current runtime's scene.
    static GameObject* Create(std::string name = "GameObject");
    // The first active object with this exact name, or nullptr.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

private:
    // Looked at for every object many times a frame: kept beside the layer and the head of the
    // transform, so that one cache line serves them all.
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    bool persistent_ = false;  // survives scene changes
    bool ending_ = false;      // taken out by the end-of-frame removal that is running
    // Active itself and all its parents; kept up to date on every activation and parent change.
    bool activeInHierarchy_ = true;

public:
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsAlive() const { return !destroyRequested_; }
    bool dontDestroyOnLoad() const;
    const LifeToken& Life() const { return life_; }
    Runtime& runtime() const { return runtime_; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) T::LearnFrameSteps(*raw);
        Attach(std::move(component));
        return raw;
    }
    // Adds an already made component (the stored-tree builder makes them by type name).
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or removed, so that a list made from components()
    // can tell it is still right.
    unsigned long long componentsVersion() const { return componentsVersion_; }

private:
    friend class Runtime;
    friend class Transform;
    GameObject(Runtime& runtime, std::string objectName);
    Component* Attach(std::unique_ptr<Component> component);
    void OnHierarchyChanged();
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    Runtime& runtime_;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    unsigned long long componentsVersion_ = 0;
    unsigned long long order_ = 0;  // creation number: the key of its line in the runtime's list
    LifeToken life_ = MakeLifeToken();
    bool ComputeActiveInHierarchy() const;
};

template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
