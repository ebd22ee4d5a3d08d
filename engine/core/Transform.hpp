#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class GameObject;

// Position, scale and rotation about z of an object, relative to its parent. World values are
// derived on demand: world = parent.position + R(parent.rotation) * (parent.scale ⊙ local).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;  // degrees about z, counter-clockwise

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;  // world degrees about z
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;  // product of the local scales up to the root

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    // Re-parents this transform (nullptr: to the root). With worldPositionStays the world position,
    // rotation and scale are kept, otherwise the local values are.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // The direct child with this name, or a path of names "A/B/C"; nullptr when missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;  // true also for other itself

private:
    friend class GameObject;
    friend class Runtime;
    void DetachFromParent();
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
