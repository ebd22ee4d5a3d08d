#pragma once
#include "engine/input/Input.hpp"

// The device's back key: escape pressed in this frame, or the menu key held.
inline bool BackKeyDown() {
    return engine::Input::GetKeyDown(engine::Key::Escape) || engine::Input::GetKey(engine::Key::Menu);
}
