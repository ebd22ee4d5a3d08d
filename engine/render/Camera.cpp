/*
 * Picks the camera that a scene is seen through and converts points between world units and
 * reference screen pixels. Each camera enters a shared list when constructed and leaves it when
 * destroyed, and main() searches that list. Both conversions use eye() and PixelsPerUnit(), so
 * they undo each other and follow the drawn shift.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> all;
    return all;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }
Camera::~Camera() {
    auto& all = Cameras();
    all.erase(std::find(all.begin(), all.end(), this));
}

Camera* Camera::main() {
    if (!Runtime::HasCurrent()) return nullptr;
    Runtime* runtime = &Runtime::Current();
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        GameObject* o = c->gameObject();
        // The list holds cameras of every runtime, so those of another one are passed over here.
        if (!o || &o->runtime() != runtime || !c->IsAlive() || !c->isActiveAndEnabled()) continue;
        if (o->tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::aspect() const { return static_cast<float>(Renderer::REFERENCE_WIDTH) / Renderer::REFERENCE_HEIGHT; }
int Camera::pixelWidth() const { return Renderer::REFERENCE_WIDTH; }
int Camera::pixelHeight() const { return Renderer::REFERENCE_HEIGHT; }

float Camera::PixelsPerUnit() const {
    // A zero or negative size would divide by zero; such a camera shows a tiny area instead.
    const float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    // The full height is twice the size: 720 / (2 * 5.625) = 64 pixels a unit.
    return static_cast<float>(Renderer::REFERENCE_HEIGHT) / (2 * size);
}

Vec3 Camera::eye() const { return transform().position() + drawnShift_; }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 eye = this->eye();
    const float ppu = PixelsPerUnit();
    // The eye lands in the middle of the screen: at 64 pixels a unit, a point one unit to its
    // right has x 640 + 64 = 704.
    return {(world.x - eye.x) * ppu + Renderer::REFERENCE_WIDTH / 2.0f, (world.y - eye.y) * ppu + Renderer::REFERENCE_HEIGHT / 2.0f,
            world.z - eye.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec3 eye = this->eye();
    const float ppu = PixelsPerUnit();
    return {eye.x + (screen.x - Renderer::REFERENCE_WIDTH / 2.0f) / ppu, eye.y + (screen.y - Renderer::REFERENCE_HEIGHT / 2.0f) / ppu,
            eye.z + screen.z};
}

}  // namespace engine
