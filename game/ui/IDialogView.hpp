#pragma once
#include <memory>

// A view that shows records of kind T.
template <typename T>
class IDialogView {
public:
    virtual ~IDialogView() = default;
    virtual void ShowDialog(std::shared_ptr<T> data) = 0;
};
