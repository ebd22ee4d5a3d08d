#pragma once
#include "game/ui/AbstractDialogData.hpp"

// The pause dialog of a running level.
class DialogGamePause : public AbstractDialogData {
public:
    static constexpr int ACTION_RESUME = 0;
    static constexpr int ACTION_RESTART = 1;

    explicit DialogGamePause(Callback callback) : AbstractDialogData(std::move(callback)) {}
    void ShowDialog() override;
};
