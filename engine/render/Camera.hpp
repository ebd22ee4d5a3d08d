#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/DrawnMotion.hpp"

namespace engine {

// The orthographic camera the world is seen through. Screen points are pixels of the 1280x720
// reference screen with the origin at the bottom-left; a screen point's z is the distance in
// front of the camera. The camera looks down the z axis and is not turned.
class Camera : public Behaviour {
public:
    static constexpr float DEFAULT_ORTHOGRAPHIC_SIZE = 5.625f;  // 720 px show 11.25 units: 64 px a unit
    static constexpr Color DEFAULT_BACKGROUND{0.36f, 0.58f, 0.99f, 1};  // a day sky

    Camera();
    ~Camera() override;

    float orthographicSize = DEFAULT_ORTHOGRAPHIC_SIZE;  // half the visible height, world units
    Color backgroundColor = DEFAULT_BACKGROUND;

    // The camera of the current runtime's scene: the first enabled one on an active object tagged
    // "MainCamera", else the first enabled one; nullptr when there is none.
    static Camera* main();

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    // Where the world is seen from: the camera's position, moved by the drawn shift while a frame
    // is drawn between two steps (see RenderSystem). The conversions above go through it.
    Vec3 eye() const;
    // Set only while a frame is drawn, and cleared after it, so the game's logic never sees it.
    void SetDrawnShift(Vec3 shift) { drawnShift_ = shift; }
    // Its position at the last two steps, for drawing between them.
    DrawnMotion& motion() { return motion_; }

private:
    Vec3 drawnShift_{};
    DrawnMotion motion_;
};

}  // namespace engine
