#pragma once

#include "game/ui/AbstractDialogData.hpp"

// Asks the player to rate the game.
class DialogRate : public AbstractDialogData {
public:
    static constexpr int ACTION_RATE = 0;
    static constexpr int ACTION_CANCEL = 1;

    explicit DialogRate(Callback callback = {}) : AbstractDialogData(std::move(callback)) {}

    void ShowDialog() override;
};
