#pragma once
#include <functional>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Weak.hpp"
#include "game/ui/BaseButton.hpp"

// Makes `action` the press of a game button (its click, which needs the button interactable). A
// button missing from a stored view is logged as an error naming the line that wanted it, and
// skipped.
// (The caller's file and line come from the compiler's builtins, which both GCC and clang have;
// clang 14 has no std::source_location.)
inline void OnButtonClick(const engine::Weak<BaseButton>& button, std::function<void()> action,
                          const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    if (BaseButton* b = button.Get()) {
        b->SetClickListener(std::move(action));
    } else {
        engine::Log::Error(std::string("OnButtonClick: no button for the click listener of ") + file + ":" +
                           std::to_string(line));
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
                   const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    engine::Weak<V> self(view);
    OnButtonClick(
        button,
        [self, handler] {
            if (V* v = self.Get()) (v->*handler)();
        },
        file, line);
}
