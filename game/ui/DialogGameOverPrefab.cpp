/*
 * Runs the view shown after a failed attempt. Init binds the buttons and picks the headline;
 * restarting reports to the caller through Finish, while level select changes the scene directly.
 * The rewarded video is asynchronous: two flags on the view track it, and its callbacks reach the
 * view through a weak reference.
 */
#include "game/ui/DialogGameOverPrefab.hpp"

#include "engine/i18n/Localization.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/GameManager.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "game/ui/BackKey.hpp"
#include "game/ui/ButtonClick.hpp"
#include "game/ui/DialogActions.hpp"

void DialogGameOver::ShowDialog() {
    DialogGameOverPrefab::Instance()->ShowDialog(std::static_pointer_cast<DialogGameOver>(shared_from_this()));
}

engine::GameObject* DialogGameOverPrefab::FirstFocus() const { return ObjectOf(btnRestart); }

void DialogGameOverPrefab::Init() {
    OnButtonClick(btnRate, [] { DialogActions::OpenStorePage(); });
    OnButtonClick(btnShop, [] { DialogActions::ShowShop(); });
    OnButtonClick(btnLeaderboard, [] {});
    OnButtonClick(btnRestart, this, &DialogGameOverPrefab::OnRestart);
    OnButtonClick(btnSelectLevel, this, &DialogGameOverPrefab::OnSelectLevel);
    OnButtonClick(btnWatchVideo, this, &DialogGameOverPrefab::OnWatchVideo);
    // The record tells the two ways of failing apart: a timeout gives the first headline,
    // otherwise the second.
    if (engine::Text* headline = text.Get()) headline->text = data->isTimeout ? engine::TrLater("TIME OUT!") : engine::TrLater("YOU DIED!");
}

void DialogGameOverPrefab::Update() {
    if (BackKey::Down()) OnSelectLevel();
}

void DialogGameOverPrefab::OnRestart() {
    AdsManager::ShowInterstitial();
    Finish(DialogGameOver::ACTION_RESTART);
}

// Does not call Finish, so the record's callback hears nothing of this choice; leaving is done by
// the scene change alone.
void DialogGameOverPrefab::OnSelectLevel() {
    AdsManager::ShowInterstitial();
    DialogActions::ChangeScene(EScene::SELECT_LEVEL);
}

void DialogGameOverPrefab::OnWatchVideo() {
    // One flag blocks presses while a video is pending, the other after one has paid, so one
    // opening pays at most once.
    if (videoPending_ || videoWatched_) return;
    videoPending_ = true;
    engine::Weak<DialogGameOverPrefab> self(this);
    AdsManager::ShowVideoReward(
        [self] {
            // The video was watched: the coins are the player's even if the view has gone meanwhile.
            if (DialogGameOverPrefab* view = self.Get()) {
                // Both flags change together: the request has ended, and the watched flag keeps
                // later presses from asking again.
                view->videoPending_ = false;
                view->videoWatched_ = true;
                if (BaseButton* button = view->btnWatchVideo.Get()) button->SetEnable(false);
            }
            // Outside the test for the view on purpose, as are the toast and the analytics call,
            // since none of them needs it.
            GameManager::Get().me.UpdateCoin(VIDEO_COINS);
            // The 60 in the message is written out, so it has to be changed together with
            // VIDEO_COINS.
            DialogActions::ShowToast(engine::Format(engine::Tr("You get {0} coins from watch video reward"), {"60"}), 2);
            AnalyticsManager::WatchVideoRewardEndGame(1, true);
        },
        [self] {
            // Clears only the pending flag, so after a failure the button can ask for another
            // video.
            if (DialogGameOverPrefab* view = self.Get()) view->videoPending_ = false;
            DialogActions::ShowToast(engine::TrLater("Get reward fail! Please try again"), 2);
        });
}
