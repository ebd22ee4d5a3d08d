#pragma once
#include <functional>

#include "engine/core/Weak.hpp"

// An on-screen control the hero and the pipes poll once per frame (the touch pads of the level
// scene): edge flags read once, the held state, and the one click action.
class ControlButton {
public:
    virtual ~ControlButton() = default;

    // The alive token of the component that is the button, so that engine::Weak can hold one.
    virtual const engine::LifeToken& Life() const = 0;
    // A press that has not been read yet (reading consumes it).
    virtual bool GetKeyDown() = 0;
    // A release that has not been read yet (reading consumes it).
    virtual bool GetKeyUp() = 0;
    virtual bool GetKeyPress() const = 0;
    // The button's one click action; replaces any earlier one.
    virtual void SetClickListener(std::function<void()> action) = 0;
};
