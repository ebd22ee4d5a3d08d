/*
 * Declares the record that opens the totals view; it carries no data beyond the optional callback.
 */
#pragma once

#include "game/ui/AbstractDialogData.hpp"

// The player's lifetime numbers.
class DialogAchievement : public AbstractDialogData {
public:
    // The one result the view reports, whether it was closed by button or by back key.
    static constexpr int ACTION_CLOSE = 1;

    explicit DialogAchievement(Callback callback = {}) : AbstractDialogData(std::move(callback)) {}

    void ShowDialog() override;
};
