#pragma once
#include <optional>
#include <vector>

#include "engine/core/Weak.hpp"
#include "engine/input/InputBindings.hpp"
#include "game/ui/BaseDialog.hpp"
#include "game/ui/DialogSettings.hpp"

namespace engine {
class Slider;
class Text;
}  // namespace engine
class BaseButton;

// The settings view. Two pages: GENERAL (a row per setting: sliders for the volumes and the
// pads, switches showing ON or OFF, the language naming itself) and CONTROLS (a row per game
// action with its keyboard keys and gamepad controls). Pressing a control's cell waits for the
// next key (or gamepad control) pressed and binds the action to it alone; a control that now
// presses two actions the defaults keep apart is shown in red and named below; Escape or the
// other device cancels. The back key closes the view (not while it waits for a key).
class DialogSettingsPrefab : public BaseDialog<DialogSettings, DialogSettingsPrefab> {
public:
    static constexpr PrefabAttribute PREFAB{"Prefabs/DialogSettings", 100};
    // A remapping nobody answers ends after this many seconds (unscaled: the game may be paused).
    static constexpr double CAPTURE_SECONDS = 8;

    // The actions of the CONTROLS page, in the order of its rows.
    static const std::vector<engine::Key>& RemapKeys();

    engine::Weak<BaseButton> btnClose;
    engine::Weak<BaseButton> btnGeneral;
    engine::Weak<BaseButton> btnControls;
    engine::Weak<engine::GameObject> pageGeneral;
    engine::Weak<engine::GameObject> pageControls;

    engine::Weak<engine::Slider> sliderMusic;
    engine::Weak<engine::Slider> sliderSound;
    engine::Weak<engine::Slider> sliderTouchSize;
    engine::Weak<engine::Slider> sliderTouchOpacity;
    engine::Weak<engine::Text> textMusic;
    engine::Weak<engine::Text> textSound;
    engine::Weak<engine::Text> textTouchSize;
    engine::Weak<engine::Text> textTouchOpacity;
    engine::Weak<BaseButton> btnFullscreen;
    engine::Weak<BaseButton> btnLanguage;
    engine::Weak<BaseButton> btnPauseOnFocusLoss;
    engine::Weak<BaseButton> btnLedgeGrace;
    engine::Weak<BaseButton> btnJumpBuffer;
    engine::Weak<BaseButton> btnSteadyEffects;

    // One per RemapKeys() entry, in that order.
    std::vector<engine::Weak<engine::Text>> actionLabels;
    std::vector<engine::Weak<BaseButton>> keyButtons;
    std::vector<engine::Weak<BaseButton>> padButtons;
    engine::Weak<engine::Text> textConflicts;
    engine::Weak<BaseButton> btnReset;

    void Prepare() override;
    void Init() override;
    engine::GameObject* FirstFocus() const override;
    void Update() override;
    void OnDestroy() override;

    void OnClose();
    void ShowPage(bool controls);
    // Waits for the next control of `device` pressed, for the action of row `row`.
    void StartCapture(size_t row, engine::InputDevice device);
    bool IsCapturing() const { return capture_.has_value(); }

private:
    struct Capture {
        size_t row = 0;
        engine::InputDevice device = engine::InputDevice::Keyboard;
        double startedAt = 0;
    };
    void ShowGeneral();
    void ShowControls();
    void EndCapture();
    std::optional<Capture> capture_;
};
