#pragma once
#include <functional>

#include "engine/core/Weak.hpp"
#include "game/session/BaseButton.hpp"

// Makes `action` the press of a game button (its click, which needs the button interactable). A
// button missing from a stored view is skipped.
inline void OnButtonClick(const engine::Weak<BaseButton>& button, std::function<void()> action) {
    if (BaseButton* b = button.Get()) b->SetClickListener(std::move(action));
}

// The object of a game button, for the focus of the keys; nullptr when it is missing.
inline engine::GameObject* ObjectOf(const engine::Weak<BaseButton>& button) {
    BaseButton* b = button.Get();
    return b ? b->gameObject() : nullptr;
}

// Makes a handler of `view` the press of a game button; a press after the view is gone does nothing.
template <typename V>
void OnButtonClick(const engine::Weak<BaseButton>& button, V* view, void (V::*handler)()) {
    engine::Weak<V> self(view);
    OnButtonClick(button, [self, handler] {
        if (V* v = self.Get()) (v->*handler)();
    });
}
