#include "game/ui/BackKey.hpp"

#include "engine/input/Input.hpp"

bool BackKey::Down() {
    return engine::Input::GetKeyDown(engine::Key::Escape) || engine::Input::GetKey(engine::Key::Menu);
}
