#pragma once
#include <memory>
#include <mutex>

#include "game/framework/Singleton.hpp"

class AbstractDialogData;

// Makes a record the current dialog and opens it on the main thread at the next frame. Of two
// records shown before that frame, only the later one opens.
class DialogService : public Singleton<DialogService> {
public:
    void Init() override {}

    // Safe to call from any thread.
    void ShowDialog(std::shared_ptr<AbstractDialogData> dialog);
    bool ShowingDialog() const;
    std::shared_ptr<AbstractDialogData> currentDialog() const;

private:
    void OpenCurrent();
    void OnDialogClosed(const AbstractDialogData& closed);

    mutable std::mutex mutex_;
    std::shared_ptr<AbstractDialogData> currentDialog_;
    bool isShowingDialog_ = false;
    // The record opened by an earlier opening of the same frame, so it opens once.
    std::weak_ptr<AbstractDialogData> openedThisFrame_;
    long long openedFrame_ = -1;
};
