/*
 * Passes dialog records to the dispatcher and tracks whether one is showing. Show on a record
 * leads to ShowDialog, which stores it and queues OpenCurrent; that opens whatever record is
 * current when it runs and hooks OnDismiss, which leads back to OnDialogClosed. mutex_ guards
 * currentDialog_ and isShowingDialog_, while the fields about the opened frame are touched in
 * OpenCurrent alone.
 */
#include "game/ui/DialogService.hpp"

#include <typeinfo>

#include "engine/core/Log.hpp"
#include "engine/core/TypeName.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/ui/AbstractDialogData.hpp"

void AbstractDialogData::Show() {
    if (DialogService* service = DialogService::Instance()) service->ShowDialog(shared_from_this());
}

std::shared_ptr<AbstractDialogData> AbstractDialogData::IgnoreEffectOpen() {
    ignoreEffectOpen = true;
    return shared_from_this();
}

std::shared_ptr<AbstractDialogData> AbstractDialogData::IgnoreEffectClose() {
    ignoreEffectClose = true;
    return shared_from_this();
}

void DialogService::ShowDialog(std::shared_ptr<AbstractDialogData> dialog) {
    {
        std::lock_guard lock(mutex_);
        currentDialog_ = std::move(dialog);
        isShowingDialog_ = true;
    }
    engine::Weak<DialogService> self(this);
    gameObject()->runtime().dispatcher().Enqueue([self] {
        if (DialogService* service = self.Get()) service->OpenCurrent();
    });
}

void DialogService::OpenCurrent() {
    std::shared_ptr<AbstractDialogData> d = currentDialog();
    if (!d) return;
    const long long frame = engine::Time::frameCount();
    // If A and B are shown before the dispatcher runs, both queued calls find B; the second sees
    // the same frame and record and stops.
    if (frame == openedFrame_ && openedThisFrame_.lock() == d) return;
    openedFrame_ = frame;
    openedThisFrame_ = d;
    const AbstractDialogData& shown = *d;
    const std::string name = engine::ShortTypeName(typeid(shown));
    AppUtils::Log("currentDialog.ShowDialog: " + name);
    engine::Log::Info("Dialog opened: " + name);
    d->ShowDialog();
    engine::Weak<DialogService> self(this);
    // A raw pointer, because the record holds this callback and a shared_ptr in it would keep the
    // record alive.
    AbstractDialogData* raw = d.get();
    d->OnDismiss = [self, raw] {
        if (DialogService* service = self.Get()) service->OnDialogClosed(*raw);
    };
    std::lock_guard lock(mutex_);
    // Set again, as a dialog of the same type closing since the request would have cleared it.
    isShowingDialog_ = true;
}

void DialogService::OnDialogClosed(const AbstractDialogData& closed) {
    std::shared_ptr<AbstractDialogData> current = currentDialog();
    const AbstractDialogData* currentRaw = current.get();
    // Compared by type, so closing another kind of dialog leaves the flag set for the current one.
    // currentDialog_ is kept after closing; ShowingDialog tells whether one is open.
    if (currentRaw && typeid(*currentRaw) == typeid(closed)) {
        std::lock_guard lock(mutex_);
        isShowingDialog_ = false;
    }
    AppUtils::Log("currentDialog.OnDestroy: " + (currentRaw ? engine::ShortTypeName(typeid(*currentRaw)) : std::string("none")));
}

bool DialogService::ShowingDialog() const {
    std::lock_guard lock(mutex_);
    return isShowingDialog_;
}

std::shared_ptr<AbstractDialogData> DialogService::currentDialog() const {
    std::lock_guard lock(mutex_);
    return currentDialog_;
}
