#pragma once
#include "game/ui/AbstractDialogData.hpp"

// The offer to play on from the last checkpoint after a rewarded video.
class DialogRevive : public AbstractDialogData {
public:
    static constexpr int ACTION_OK = 0;  // no view reports it
    static constexpr int ACTION_CANCEL = 1;
    static constexpr int ACTION_REVIVE_COMPLETE = 2;

    DialogRevive(int remain, Callback callback) : AbstractDialogData(std::move(callback)), remainNumRevive(remain) {}

    // Revives the player has left in this level.
    int remainNumRevive = 0;

    void ShowDialog() override;
};
