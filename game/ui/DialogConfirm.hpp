/*
 * Declares the question's record: the text to show and the two results its callback can receive.
 */
#pragma once
#include <string>

#include "game/ui/AbstractDialogData.hpp"

// A yes/no question.
class DialogConfirm : public AbstractDialogData {
public:
    // OK is 0, so callers must compare with the constant and not test the number for being
    // non-zero.
    static constexpr int ACTION_OK = 0;
    static constexpr int ACTION_CANCEL = 1;

    DialogConfirm(std::string question, Callback callback = {})
        : AbstractDialogData(std::move(callback)), content(std::move(question)) {}

    std::string content;

    void ShowDialog() override;
};
