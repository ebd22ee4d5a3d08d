#pragma once

#include "game/ui/AbstractDialogData.hpp"

// The home screen's reward wheel, paid for with a rewarded video.
class DialogHomeReward : public AbstractDialogData {
public:
    static constexpr int ACTION_CLAIM = 0;
    static constexpr int ACTION_CANCEL = 1;

    explicit DialogHomeReward(Callback callback = {}) : AbstractDialogData(std::move(callback)) {}

    void ShowDialog() override;
};
