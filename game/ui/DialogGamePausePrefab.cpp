/*
 * Handles the pause menu of a level. Resume and restart report their result to the caller through
 * Finish, whereas level select starts a scene change and reports nothing. The shop and store
 * buttons leave this view open underneath.
 */
#include "game/ui/DialogGamePausePrefab.hpp"

#include "engine/input/Input.hpp"
#include "game/services/AdsManager.hpp"
#include "game/ui/BackKey.hpp"
#include "game/ui/ButtonClick.hpp"
#include "game/ui/DialogActions.hpp"

void DialogGamePause::ShowDialog() {
    DialogGamePausePrefab::Instance()->ShowDialog(std::static_pointer_cast<DialogGamePause>(shared_from_this()));
}

engine::GameObject* DialogGamePausePrefab::FirstFocus() const { return ObjectOf(btnResume); }

void DialogGamePausePrefab::Init() {
    OnButtonClick(btnRate, [] { DialogActions::OpenStorePage(); });
    OnButtonClick(btnShop, [] { DialogActions::ShowShop(); });
    OnButtonClick(btnLeaderboard, [] {});
    OnButtonClick(btnResume, this, &DialogGamePausePrefab::OnResume);
    OnButtonClick(btnRestart, this, &DialogGamePausePrefab::OnRestart);
    // Captures nothing, so it needs no weak reference to the view; the caller's callback is not
    // run on this path.
    OnButtonClick(btnSelectLevel, [] { DialogActions::ChangeScene(EScene::SELECT_LEVEL); });
}

// BackKey is asked without a focus test here, while the raw pause key needs one because Input
// reports it whatever dialog is on top.
void DialogGamePausePrefab::Update() {
    // The pause key resumes too, unless a dialog opened over this one (the shop) has the keys.
    if (BackKey::Down() || (engine::Input::GetKeyDown(engine::Key::Pause) && OwnsFocus())) OnResume();
}

// Shared by the button and the keys; if both come in one frame, the second Finish finds the view
// closed and the callback runs once.
void DialogGamePausePrefab::OnResume() { Finish(DialogGamePause::ACTION_RESUME); }

void DialogGamePausePrefab::OnRestart() {
    // Asked for before Finish, because Finish runs the caller's restart callback and then destroys
    // the view.
    AdsManager::ShowInterstitial();
    Finish(DialogGamePause::ACTION_RESTART);
}
