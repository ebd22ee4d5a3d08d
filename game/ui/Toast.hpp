#pragma once
#include <string>

#include "game/ui/AbstractDialogData.hpp"

// A short message that disappears by itself: after fixTime seconds, or, with fixTime 0, after a
// time that grows with the text (2 s to 5 s).
class Toast : public AbstractDialogData {
public:
    Toast(std::string text, float time) : fixTime(time), content(std::move(text)) {}

    float fixTime = 0;
    std::string content;

    void ShowDialog() override;
    // Closes the toast view at once.
    static void Close();
    // How long a toast with these settings stays, in seconds.
    static double Duration(float fixTime, const std::string& content);
};
