#pragma once
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Weak.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class FocusGroup;
class GameObject;

// Lets the keys and a gamepad work every screen and dialog: the arrows (a D-pad, the left stick)
// move a focus between the controls of the group that owns it (FocusGroup), Submit (Return,
// Space, a gamepad's A) presses the focused control as a tap would. Back stays with the screens.
//
// Each frame, in the Input phase after the pointer routing, it walks the canvases in drawing order
// and takes every interactable button and text field inside a group whose middle the pointer
// reaches (not hidden under a dialog's backdrop, not shrunk to nothing by an opening effect). The
// last such group drawn owns the focus. A move goes to the nearest control in that direction,
// the nearest across counting double; with none there, Left and Right go to the previous or next
// control in reading order. A held arrow repeats.
//
// The mark (FocusMark, drawn by the canvas over the focused control) shows once a key is used and
// hides when a pointer goes down, since touch and the mouse need no focus; the first arrow of a
// key player only brings the mark back where the focus is. A pointer pressing a control moves the
// focus there. While a text field is being edited the keys are its own.
class FocusNavigator : public RuntimeSystem {
public:
    static constexpr int KEY_FINGER = -100;   // the pointer id of a key's press
    static constexpr int REPEAT_DELAY_FRAMES = 24;  // a held arrow moves again after 0.4 s,
    static constexpr int REPEAT_EVERY_FRAMES = 6;   // then every 0.1 s

    // Adds itself to the runtime's Input phase; make it after the EventSystem.
    explicit FocusNavigator(Runtime& runtime);
    ~FocusNavigator() override;
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    // The runtime's navigator, or nullptr (headless runs and most tests have none).
    static FocusNavigator* Of(const Runtime& runtime);

    void OnPhase(FramePhase phase) override;

    // The group owning the focus and its focused control (as of this frame's Input phase).
    FocusGroup* owner() const;
    GameObject* focused() const;
    // The control the mark is drawn on: the focused one while the mark shows, else nullptr.
    GameObject* marked() const;
    bool markVisible() const { return markVisible_; }

private:
    struct Candidate {
        GameObject* object = nullptr;
        ScreenRect rect;
        int group = 0;  // index into groups_
    };
    void Collect();
    void Validate(FocusGroup& group);
    void Move(FocusGroup& group, Key direction);
    void Press(FocusGroup& group);
    std::vector<const Candidate*> Members(const FocusGroup& group) const;
    const Candidate* Find(const GameObject* object) const;
    Key HeldDirection();

    Runtime& runtime_;
    std::vector<FocusGroup*> groups_;
    std::vector<Candidate> candidates_;
    Weak<FocusGroup> owner_;
    bool markVisible_ = false;
    bool editing_ = false;
    Key repeatKey_ = Key::Count;
    int repeatFrames_ = 0;
};

}  // namespace engine
