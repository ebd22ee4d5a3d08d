#pragma once
#include <functional>
#include <memory>
#include <optional>

// The record of one dialog or toast: its inputs and the caller's result callback. The caller, the
// dialog service and the view share it. Show() is the only way a dialog opens:
//
//   std::make_shared<DialogGameOver>(isTimeout, [](std::optional<int> result) { ... })->Show();
class AbstractDialogData : public std::enable_shared_from_this<AbstractDialogData> {
public:
    using Callback = std::function<void(std::optional<int>)>;

    virtual ~AbstractDialogData() = default;

    bool ignoreEffectOpen = false;
    bool ignoreEffectClose = false;
    Callback callbackAction;
    std::function<void()> OnDismiss;

    // Opens this kind's single view with this record.
    virtual void ShowDialog() = 0;
    // Hands the record to the dialog service, which opens it on the main thread next frame.
    void Show();
    std::shared_ptr<AbstractDialogData> IgnoreEffectOpen();
    std::shared_ptr<AbstractDialogData> IgnoreEffectClose();

protected:
    AbstractDialogData() = default;
    explicit AbstractDialogData(Callback callback) : callbackAction(std::move(callback)) {}
};
