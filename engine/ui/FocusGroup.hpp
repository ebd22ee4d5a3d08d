#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Weak.hpp"

namespace engine {

class GameObject;

// Marks a screen or a dialog whose controls the keys and a gamepad can reach: every interactable
// button and text field below this object (and not below a nested group) takes the focus in turn
// (FocusNavigator). Of the groups on screen, the one drawn last that has a control the pointer
// can reach owns the focus, so a dialog opened over a screen takes it and gives it back when it
// closes. Controls outside every group (a level's on-screen pads) never take the focus.
class FocusGroup : public Behaviour {
public:
    // The control that has the focus when the group first owns it, and as long as the player has
    // not moved the focus himself (so a main button enabled later takes it); when unset or not
    // reachable, the first control in reading order (top to bottom, left to right).
    Weak<GameObject> firstSelected;

    // The focused control of this group, kept while another group owns the focus.
    GameObject* selected() const { return selected_.Get(); }
    // Whether the player moved the focus (keys or a press) since the group was made.
    bool chosen() const { return chosen_; }
    // Whether this group owns the focus now (the navigator's last frame).
    bool IsFocusOwner() const;

private:
    friend class FocusNavigator;
    Weak<GameObject> selected_;
    bool chosen_ = false;
};

}  // namespace engine
