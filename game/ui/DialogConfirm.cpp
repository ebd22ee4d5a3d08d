/*
 * Puts a question on screen and reports the answer as ACTION_OK or ACTION_CANCEL. The record
 * passes itself to the view, which copies the question into its text before the opening effect and
 * binds the buttons after it. Clicks and the back key go through Finish, so only the first answer
 * reaches the callback.
 */
#include "game/ui/DialogConfirm.hpp"

#include <memory>

#include "engine/ui/Text.hpp"
#include "game/ui/BackKey.hpp"
#include "game/ui/BaseButton.hpp"
#include "game/ui/ButtonClick.hpp"
#include "game/ui/DialogConfirmPrefab.hpp"

void DialogConfirm::ShowDialog() {
    DialogConfirmPrefab::Instance()->ShowDialog(std::static_pointer_cast<DialogConfirm>(shared_from_this()));
}

void DialogConfirmPrefab::Prepare() {
    if (engine::Text* text = textContent.Get()) text->text = data->content;
}

engine::GameObject* DialogConfirmPrefab::FirstFocus() const { return ObjectOf(btnOk); }

void DialogConfirmPrefab::Init() {
    // The listeners hold a weak reference, so a click that arrives after the view is destroyed
    // finds nothing and is ignored.
    engine::Weak<DialogConfirmPrefab> self(this);
    if (BaseButton* ok = btnOk.Get()) {
        ok->SetClickListener([self] {
            if (DialogConfirmPrefab* view = self.Get()) view->Finish(DialogConfirm::ACTION_OK);
        });
    }
    if (BaseButton* cancel = btnCancel.Get()) {
        cancel->SetClickListener([self] {
            if (DialogConfirmPrefab* view = self.Get()) view->Finish(DialogConfirm::ACTION_CANCEL);
        });
    }
}

void DialogConfirmPrefab::Update() {
    // Works during the opening effect too, before the buttons are bound, and counts as a refusal.
    if (BackKey::Down()) Finish(DialogConfirm::ACTION_CANCEL);
}
