/*
 * Opens the leaderboard panel and closes it by button or back key. Init binds the button after the
 * opening effect, through a weak reference to the view.
 */
#include "game/ui/DialogLeaderBoard.hpp"

#include <memory>

#include "game/ui/BackKey.hpp"
#include "game/ui/BaseButton.hpp"
#include "game/ui/ButtonClick.hpp"
#include "game/ui/DialogLeaderBoardPrefab.hpp"

void DialogLeaderBoard::ShowDialog() {
    DialogLeaderBoardPrefab::Instance()->ShowDialog(std::static_pointer_cast<DialogLeaderBoard>(shared_from_this()));
}

engine::GameObject* DialogLeaderBoardPrefab::FirstFocus() const { return ObjectOf(btnClose); }

void DialogLeaderBoardPrefab::Init() {
    engine::Weak<DialogLeaderBoardPrefab> self(this);
    if (BaseButton* close = btnClose.Get()) {
        close->SetClickListener([self] {
            if (DialogLeaderBoardPrefab* view = self.Get()) view->Close();
        });
    }
}

void DialogLeaderBoardPrefab::Update() {
    // Close rather than Finish, so no result is reported; the record's OnDismiss still runs if one
    // is set.
    if (BackKey::Down()) Close();
}
