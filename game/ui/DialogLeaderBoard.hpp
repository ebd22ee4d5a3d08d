#pragma once

#include "game/ui/AbstractDialogData.hpp"

// The leaderboard panel; it reports nothing.
class DialogLeaderBoard : public AbstractDialogData {
public:
    DialogLeaderBoard() = default;

    void ShowDialog() override;
};
