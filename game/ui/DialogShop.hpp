#pragma once

#include "game/ui/AbstractDialogData.hpp"

// The shop: coins or videos buy boosters for the next level.
class DialogShop : public AbstractDialogData {
public:
    static constexpr int ACTION_CLOSE = 0;

    explicit DialogShop(Callback callback = {}) : AbstractDialogData(std::move(callback)) {}

    void ShowDialog() override;
};
