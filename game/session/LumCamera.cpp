/*
 * Sizes the main camera once, on waking; if the aspect ratio changes later, FixCamera must be
 * called again.
 */
#include "game/session/LumCamera.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"

void LumCamera::Awake() { FixCamera(); }

void LumCamera::FixCamera() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::Warning("LumCamera: no main camera to size");
        return;
    }
    camera->orthographicSize = HEIGHT * 0.5f * camera->aspect();
}
