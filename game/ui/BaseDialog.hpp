#pragma once
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Weak.hpp"
#include "engine/ui/FocusGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/framework/SingletonPrefab.hpp"
#include "game/ui/IDialogView.hpp"

// Base of every dialog view: T is the kind's record class, R the view class itself. Opening fills
// the view (Prepare), then, after the opening effect on the `dialog` panel (scale 0 to 1 in
// 0.3 s) or at once without it, binds its buttons and starts its routines (Init). The view is a
// focus group, so the keys and a gamepad work its buttons; the focus starts on FirstFocus().
template <typename T, typename R>
class BaseDialog : public SingletonPrefab<R>, public IDialogView<T> {
public:
    static constexpr double OPEN_SECONDS = 0.3;

    std::shared_ptr<T> data;
    // The panel the opening effect scales; may be absent.
    engine::Weak<engine::GameObject> dialog;

    virtual void Prepare() {}
    virtual void Init() = 0;
    // The control the keys' focus starts on: the view's main action. None: the first in reading order.
    virtual engine::GameObject* FirstFocus() const { return nullptr; }

    void ShowDialog(std::shared_ptr<T> record) override {
        data = std::move(record);
        // A view shown again while it opens (a toast over a toast) opens once, for the new record.
        opening_.Kill();
        Prepare();
        TakeFocus();
        StretchOverParent();
        engine::GameObject* panel = dialog.Get();
        if (!panel || data->ignoreEffectOpen) {
            Init();
            return;
        }
        panel->transform().localScale = {0, 0, 0};
        engine::Weak<BaseDialog> self(this);
        opening_ = engine::Tween::Scale(panel->transform(), {1, 1, 1}, OPEN_SECONDS);
        opening_.OnComplete([self] {
            if (BaseDialog* view = self.Get()) view->Init();
        });
    }

    // Closes once: a second close (a button and the back key in one frame) does nothing.
    void Close() {
        if (closed_) return;
        closed_ = true;
        if (data && data->OnDismiss) data->OnDismiss();
        this->gameObject()->runtime().Destroy(this->gameObject());
    }

protected:
    bool IsClosed() const { return closed_; }
    // Reports the result to the caller, when it gave a callback, then closes.
    void Finish(int result) {
        if (closed_) return;
        if (data && data->callbackAction) data->callbackAction(result);
        Close();
    }

    // Whether the keys' focus is on this view (it is the top-most open dialog with a control).
    bool OwnsFocus() const {
        const auto* group = this->template GetComponent<engine::FocusGroup>();
        return group && group->IsFocusOwner();
    }

private:
    bool closed_ = false;
    engine::Tween opening_;
    // Every view is a focus group: the keys reach its buttons while it is on top.
    void TakeFocus() {
        auto* group = this->template GetComponent<engine::FocusGroup>();
        if (!group) group = this->gameObject()->template AddComponent<engine::FocusGroup>();
        group->firstSelected = FirstFocus();
    }
    // Both corner offsets zero: the view covers its parent (an element without a rectangle does).
    void StretchOverParent() {
        if (auto* rect = this->template GetComponent<engine::RectTransform>()) {
            rect->anchorMin = {0, 0};
            rect->anchorMax = {1, 1};
            rect->sizeDelta = {0, 0};
            rect->SetAnchoredPosition({0, 0});
        }
    }
};
