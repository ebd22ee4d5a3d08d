/*
 * Works out world positions, rotations and scales from local values by recursing up the parent
 * chain. Nothing is cached, so moving a parent shows at once in its children. Links are kept on
 * both sides, in parent_ and in the parent's children_, and must change together.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>
#include <iterator>
#include <numbers>

#include "engine/core/GameObject.hpp"

namespace engine {
namespace {
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// An axis divided by zero gives 0, not infinity: (6, 4, 1) by (2, 0, 1) is (3, 0, 1).
Vec3 SafeDivide(Vec3 a, Vec3 b) {
    return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0, b.z != 0 ? a.z / b.z : 0};
}
}  // namespace

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scales, then rotates, then moves: (1, 0, 0) with scale 2, rotation 90 and position (5, 0, 0)
    // becomes (5, 2, 0).
    Vec3 p = localPosition + Rotate(Vec3::Scale(localScale, local), localRotation);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undoes the outermost parent first, then the steps of TransformPoint in reverse.
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    return SafeDivide(Rotate(inParent - localPosition, -localRotation), localScale);
}

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::rotation() const { return localRotation + (parent_ ? parent_->rotation() : 0.0f); }

void Transform::SetRotation(float worldDegrees) {
    localRotation = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
}

Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale) : localScale;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    // From the back: what leaves is most often what came last (a bubble, a shot), so a level's
    // root with thousands of children pays for the few made after it, not for all of them.
    auto& siblings = parent_->children_;
    const auto it = std::find(siblings.rbegin(), siblings.rend(), this);
    // A reverse iterator's base() lies one past its element, so next(it).base() points at the
    // element itself.
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // World values are read before detaching, while the old parent still counts.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 6 under a parent scaled by 2 becomes a local 3.
        localScale = parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale;
    }
    owner_.OnHierarchyChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal: with A, B, C, moving A to 2 or to 9 gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() : 0); }

// Takes the first child that matches each part of the path. An empty path gives this transform,
// and a missing part gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->owner_.name == part) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// Counts a transform as its own child, so SetParent also refuses to parent one to itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

}  // namespace engine
