#pragma once
#include <functional>
#include <source_location>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Weak.hpp"
#include "game/session/BaseButton.hpp"

// Makes `action` the press of a game button (its click, which needs the button interactable). A
// button missing from a stored view is logged as an error naming the line that wanted it, and
// skipped.
inline void OnButtonClick(const engine::Weak<BaseButton>& button, std::function<void()> action,
                          std::source_location where = std::source_location::current()) {
    if (BaseButton* b = button.Get()) {
        b->SetClickListener(std::move(action));
    } else {
        engine::Log::Error(std::string("OnButtonClick: no button for the click listener of ") + where.file_name() + ":" +
                           std::to_string(where.line()));
    }
}

// The object of a game button, for the focus of the keys; nullptr when it is missing.
inline engine::GameObject* ObjectOf(const engine::Weak<BaseButton>& button) {
    BaseButton* b = button.Get();
    return b ? b->gameObject() : nullptr;
}

// Makes a handler of `view` the press of a game button; a press after the view is gone does nothing.
template <typename V>
void OnButtonClick(const engine::Weak<BaseButton>& button, V* view, void (V::*handler)(),
                   std::source_location where = std::source_location::current()) {
    engine::Weak<V> self(view);
    OnButtonClick(
        button,
        [self, handler] {
            if (V* v = self.Get()) (v->*handler)();
        },
        where);
}
