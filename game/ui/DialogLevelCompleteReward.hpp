#pragma once
#include "game/ui/AbstractDialogData.hpp"

// The coin wheel offered after a won level (from level 3 on), before the level-complete dialog.
class DialogLevelCompleteReward : public AbstractDialogData {
public:
    static constexpr int ACTION_CLAIM = 0;
    static constexpr int ACTION_CANCEL = 1;

    explicit DialogLevelCompleteReward(Callback callback) : AbstractDialogData(std::move(callback)) {}
    void ShowDialog() override;
};
