#pragma once
#include <memory>
#include <string>
#include <vector>

class AbstractDialogData;

// The dialogs a player can meet, by their record class name, filled with example values: what
// --dialog NAME opens over the first scene (for screenshots and trying a view).
class DialogByName {
public:
    // The record, or nullptr when no dialog has that name.
    static std::shared_ptr<AbstractDialogData> Make(const std::string& name);
    static std::vector<std::string> Names();
};
