#pragma once
#include "game/ui/AbstractDialogData.hpp"

// The settings: sound and music volumes, full screen, language, pausing when the window is left,
// the hero's jump help, the calm look, the touch pads and the keys. Opened from HOME and from the
// pause dialog; every choice is stored and applies at once.
class DialogSettings : public AbstractDialogData {
public:
    static constexpr int ACTION_CLOSE = 0;

    explicit DialogSettings(Callback callback = {}) : AbstractDialogData(std::move(callback)) {}

    void ShowDialog() override;
};
