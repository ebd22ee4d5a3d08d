#pragma once
#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/RectTransform.hpp"

// The middle of an interface element on the reference screen, where a finger presses it.
inline engine::Vec2 CentreOf(const engine::GameObject& element) {
    const auto* rect = element.GetComponent<engine::RectTransform>();
    const engine::ScreenRect r = rect ? rect->GetScreenRect() : engine::ScreenRect{};
    return {r.x + r.w / 2, r.y + r.h / 2};
}
