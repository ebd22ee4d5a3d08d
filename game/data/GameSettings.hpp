#pragma once

// The player's settings besides sound and music (SoundManager) and the keys (input.json): each is
// a stored preference, read from the store on every call (the store answers from memory), so a
// change made in the settings dialog applies at once wherever it is read.
class GameSettings {
public:
    static constexpr const char* PREF_FULLSCREEN = "pref_fullscreen";
    static constexpr const char* PREF_PAUSE_ON_FOCUS_LOSS = "pref_pause_on_focus_loss";
    // No screen shake and no blinking: what would blink is drawn steady (the hurt hero half see-through).
    static constexpr const char* PREF_STEADY_EFFECTS = "pref_steady_effects";
    static constexpr const char* PREF_TOUCH_SIZE = "pref_touch_size";        // per cent of the authored size
    static constexpr const char* PREF_TOUCH_OPACITY = "pref_touch_opacity";  // per cent

    static constexpr int TOUCH_SIZE_MIN = 60, TOUCH_SIZE_MAX = 150;
    static constexpr int TOUCH_OPACITY_MIN = 20, TOUCH_OPACITY_MAX = 100;
    // The alpha of a hurt hero or boss drawn steady instead of blinking.
    static constexpr float STEADY_BLINK_ALPHA = 0.5f;

    // Full screen as kept from the last run; --fullscreen and --windowed win for their run.
    static bool Fullscreen();
    // Stores it and switches the window, when there is one.
    static void SetFullscreen(bool on);
    static bool PauseOnFocusLoss();
    static void SetPauseOnFocusLoss(bool on);
    static bool SteadyEffects();
    static void SetSteadyEffects(bool on);
    static int TouchSize();
    static void SetTouchSize(int percent);
    static int TouchOpacity();
    static void SetTouchOpacity(int percent);

    // Applies what the engine keeps itself (the text caret's blink); called at start-up.
    static void Apply();
};
