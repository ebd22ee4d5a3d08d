#pragma once
#include <functional>
#include <string>

#include "game/framework/EScene.hpp"

// What several screens and dialogs do alike.
class DialogActions {
public:
    // Hands the game's store page to the system to open.
    static void OpenStorePage();
    // Starts loading the scene (nothing while the game is quitting).
    static void ChangeScene(EScene scene);
    // Shows the shop over what is open; `closed` runs when it reports (may be empty).
    static void ShowShop(std::function<void()> closed = {});
    // A toast of the text; a time of 0 follows from the text's length.
    static void ShowToast(const std::string& text, float seconds = 0);
};
