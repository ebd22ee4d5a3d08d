#pragma once
#include "game/ui/AbstractDialogData.hpp"

// The end of a failed attempt: the hero died, or the time ran out.
class DialogGameOver : public AbstractDialogData {
public:
    static constexpr int ACTION_RESTART = 0;

    DialogGameOver(bool timeout, Callback callback) : AbstractDialogData(std::move(callback)), isTimeout(timeout) {}

    bool isTimeout = false;

    void ShowDialog() override;
};
