/*
 * Runs the offer as a race between the accept button and a countdown that declines by itself. Init
 * starts the countdown; OnOk stops it, sets videoPending_ and leaves the outcome to the video
 * callbacks, which finish with ACTION_REVIVE_COMPLETE or go through OnCancel.
 */
#include "game/ui/DialogRevivePrefab.hpp"

#include "engine/i18n/Localization.hpp"
#include "engine/ui/Text.hpp"
#include "game/services/AdsManager.hpp"
#include "game/ui/BackKey.hpp"
#include "game/ui/ButtonClick.hpp"
#include "game/ui/DialogActions.hpp"
#include "game/ui/TimeCountDown.hpp"

void DialogRevive::ShowDialog() {
    DialogRevivePrefab::Instance()->ShowDialog(std::static_pointer_cast<DialogRevive>(shared_from_this()));
}

void DialogRevivePrefab::Prepare() {
    // The text for the time before the countdown starts; keep it equal to OFFER_SECONDS.
    if (TimeCountDown* counter = timeCountDown.Get()) counter->SetText("10");
    if (engine::Text* remain = textRemainNumRevive.Get()) remain->text = engine::Format(engine::Tr("{0} MORE TIMES"), {std::to_string(data->remainNumRevive)});
}

engine::GameObject* DialogRevivePrefab::FirstFocus() const { return ObjectOf(btnOk); }

void DialogRevivePrefab::Init() {
    OnButtonClick(btnOk, this, &DialogRevivePrefab::OnOk);
    OnButtonClick(btnCancel, this, &DialogRevivePrefab::OnCancel);
    if (TimeCountDown* counter = timeCountDown.Get()) {
        engine::Weak<DialogRevivePrefab> self(this);
        counter->RunDown(OFFER_SECONDS, [self] {
            if (DialogRevivePrefab* view = self.Get()) view->OnCancel();
        }, true);
    }
}

void DialogRevivePrefab::Update() {
    if (BackKey::Down() && !videoPending_) OnCancel();
}

void DialogRevivePrefab::OnOk() {
    if (videoPending_) return;
    videoPending_ = true;
    if (BaseButton* ok = btnOk.Get()) ok->SetEnable(false);
    if (BaseButton* cancel = btnCancel.Get()) cancel->SetEnable(false);
    // Stopped so that the countdown can't decline the offer while the video is still playing.
    if (TimeCountDown* counter = timeCountDown.Get()) counter->running = false;
    engine::Weak<DialogRevivePrefab> self(this);
    AdsManager::ShowVideoReward(
        [self] {
            if (DialogRevivePrefab* view = self.Get()) view->Finish(DialogRevive::ACTION_REVIVE_COMPLETE);
        },
        [self] {
            DialogActions::ShowToast(engine::TrLater("No revive"));
            // This works although videoPending_ is still set, because OnCancel doesn't test the
            // flag; Update and OnOk do.
            if (DialogRevivePrefab* view = self.Get()) view->OnCancel();
        });
}

void DialogRevivePrefab::OnCancel() { Finish(DialogRevive::ACTION_CANCEL); }
