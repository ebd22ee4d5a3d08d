/*
 * Wires the rating view's buttons and ends the dialog with the player's answer. A star button goes
 * through OnStarClick, which passes the rating on, reacts to it, disables both star buttons and
 * starts CloseLater; that routine finishes with ACTION_RATE. Cancel and the back key finish at
 * once with ACTION_CANCEL.
 */
#include "game/ui/DialogRate.hpp"

#include <memory>

#include "engine/i18n/Localization.hpp"
#include "engine/platform/Platform.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/Constant.hpp"
#include "game/ui/BackKey.hpp"
#include "game/ui/BaseButton.hpp"
#include "game/ui/ButtonClick.hpp"
#include "game/ui/DialogRatePrefab.hpp"
#include "game/ui/Toast.hpp"

namespace {
constexpr int FIVE_STARS = 5;
// One button stands for one to four stars, so 4 is passed on for all of them.
constexpr int FEWER_STARS = 4;
}  // namespace

void DialogRate::ShowDialog() {
    DialogRatePrefab::Instance()->ShowDialog(std::static_pointer_cast<DialogRate>(shared_from_this()));
}

engine::GameObject* DialogRatePrefab::FirstFocus() const { return ObjectOf(btnStar5); }

void DialogRatePrefab::Init() {
    engine::Weak<DialogRatePrefab> self(this);
    auto bind = [&self](engine::Weak<BaseButton>& field, auto handler) {
        if (BaseButton* button = field.Get()) {
            // The listener holds its own copies of self and handler, so it can outlive Init, and
            // it does nothing once the view is gone.
            button->SetClickListener([self, handler] {
                if (DialogRatePrefab* view = self.Get()) handler(*view);
            });
        }
    };
    bind(btnCancel, [](DialogRatePrefab& view) { view.OnCancelClick(); });
    bind(btnStar1To4, [](DialogRatePrefab& view) { view.OnStarClick(FEWER_STARS); });
    bind(btnStar5, [](DialogRatePrefab& view) { view.OnStarClick(FIVE_STARS); });
}

void DialogRatePrefab::Update() {
    if (BackKey::Down()) OnCancelClick();
}

void DialogRatePrefab::OnStarClick(int star) {
    AppUtils::Rate(star);
    if (star == FIVE_STARS) {
        engine::Platform::OpenURL(Constant::STORE_URL);
    } else {
        std::make_shared<Toast>(engine::TrLater("Thank you for rating!"), 0)->Show();
    }
    // Disabled so that a second press during the closing delay can't rate again.
    if (BaseButton* button = btnStar1To4.Get()) button->SetEnable(false);
    if (BaseButton* button = btnStar5.Get()) button->SetEnable(false);
    StartRoutine(CloseLater());
}

void DialogRatePrefab::OnCancelClick() { Finish(DialogRate::ACTION_CANCEL); }

engine::Routine DialogRatePrefab::CloseLater() {
    co_await engine::Wait(CLOSE_DELAY);
    Toast::Close();
    Finish(DialogRate::ACTION_RATE);
}
