/*
 * Polls the back key; Down builds on InPlayDown, so a key added there reaches both.
 */
#include "game/ui/BackKey.hpp"

#include "engine/input/Input.hpp"

bool BackKey::Down() { return InPlayDown() || engine::Input::GetKeyDown(engine::Key::Cancel); }

bool BackKey::InPlayDown() {
    return engine::Input::GetKeyDown(engine::Key::Escape) || engine::Input::GetKey(engine::Key::Menu);
}
