/*
 * Presents a won level: the score counts up, the stars pop in one by one, and a video can earn
 * extra coins. Prepare sets the starting picture, then Init binds the buttons and starts
 * CountScore and ShowStars, which run side by side and keep their progress in runScore and
 * runStar. Restart and next level report through Finish, while level select changes the scene
 * without a report.
 */
#include "game/ui/DialogLevelCompletePrefab.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/i18n/Localization.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/GameManager.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "game/ui/BackKey.hpp"
#include "game/ui/ButtonClick.hpp"
#include "game/ui/DialogActions.hpp"
#include "game/ui/PictureList.hpp"
#include "game/ui/SoundManager.hpp"

namespace {
std::string Number(int value) { return AppUtils::FormatNumber(static_cast<std::int64_t>(value)); }

// Maps the star just gained to its sound; a count outside 1 to 3 gives NON.
ESound StarSound(int count) {
    switch (count) {
        case 1: return ESound::STAR_1;
        case 2: return ESound::STAR_2;
        case 3: return ESound::STAR_3;
        default: return ESound::NON;
    }
}
}  // namespace

void DialogLevelComplete::ShowDialog() {
    DialogLevelCompletePrefab::Instance()->ShowDialog(std::static_pointer_cast<DialogLevelComplete>(shared_from_this()));
}

void DialogLevelCompletePrefab::Prepare() {
    // The larger of the coins collected and the minimum, so a run with few or no coins still
    // offers a worthwhile video.
    rewardCoin = data->collectedCoin > MIN_REWARD_COIN ? data->collectedCoin : MIN_REWARD_COIN;
    // Stops the routines of an earlier showing first, otherwise they could overwrite the starting
    // values set below.
    StopAllRoutines();
    if (engine::Text* t = textScore.Get()) t->text = "0";
    // Starts from the old best; CountScore swaps in the new one if the record was beaten.
    if (engine::Text* t = textHighScore.Get()) t->text = Number(data->oldHighScore);
    if (engine::Text* t = textVideoRewardCoin.Get()) t->text = Number(rewardCoin);
    ShowStarRow(0);
}

engine::GameObject* DialogLevelCompletePrefab::FirstFocus() const { return ObjectOf(btnNextLevel); }

void DialogLevelCompletePrefab::Init() {
    OnButtonClick(btnRate, [] { DialogActions::OpenStorePage(); });
    OnButtonClick(btnShop, [] { DialogActions::ShowShop(); });
    OnButtonClick(btnLeaderboard, [] {});
    OnButtonClick(btnRestart, this, &DialogLevelCompletePrefab::OnRestart);
    OnButtonClick(btnSelectLevel, this, &DialogLevelCompletePrefab::OnSelectLevel);
    OnButtonClick(btnNextLevel, this, &DialogLevelCompletePrefab::OnNextLevel);
    OnButtonClick(btnWatchVideo, this, &DialogLevelCompletePrefab::OnWatchVideo);
    // Both counters are reset before their routines start, because the loops continue from
    // whatever value they find.
    runScore = 0;
    StartRoutine(CountScore());
    runStar = 0;
    StartRoutine(ShowStars());
}

void DialogLevelCompletePrefab::Update() {
    if (BackKey::Down()) OnSelectLevel();
}

void DialogLevelCompletePrefab::ShowStarRow(int stars) {
    engine::Image* row = imgStar.Get();
    if (!row) return;
    // When no picture is found for the count, the row keeps the one it has.
    if (const std::string* sprite = PictureAt(spriteStars, stars, "DialogLevelCompletePrefab stars")) row->SetSprite(*sprite);
}

engine::Routine DialogLevelCompletePrefab::CountScore() {
    while (runScore < data->score) {
        // Capped so the last step lands exactly on the score: with a step of 10, a score of 25
        // would show 10, 20, 25. A score of 0 skips the loop and leaves the "0" from Prepare.
        runScore = std::min(runScore + SCORE_STEP, data->score);
        if (engine::Text* t = textScore.Get()) t->text = Number(runScore);
        co_await engine::Wait(SCORE_STEP_SECONDS);
    }
    engine::Text* best = textHighScore.Get();
    // The pop plays only for a strictly better score; equalling the old best leaves the text
    // alone.
    if (data->oldHighScore < data->highScore && best) {
        engine::Transform& t = best->transform();
        // Copied, like the weak text reference, so the callback needs neither the view nor its
        // record when it runs 0.4 s later.
        const int highScore = data->highScore;
        engine::Weak<engine::Text> text(best);
        engine::Tween::Sequence(best->gameObject())
            .Append(engine::Tween::Scale(t, {POP_SCALE, POP_SCALE, POP_SCALE}, 0.3))
            .Append(engine::Tween::Scale(t, {1, 1, 1}, 0.1))
            .AppendCallback([text, highScore] {
                if (engine::Text* shown = text.Get()) shown->text = Number(highScore);
            });
    }
}

// Plays one pop per star. Each round shows the stars gained so far, scales the row up and back,
// then switches to the picture with one more: for two stars the row goes from 0 to 1, then from 1
// to 2.
engine::Routine DialogLevelCompletePrefab::ShowStars() {
    co_await engine::Wait(STARS_DELAY_SECONDS);
    engine::Image* row = imgStar.Get();
    if (!row) co_return;
    // Read once before the first pop. Reading it inside the loop could catch the row mid-pop, and
    // the scale would grow from star to star.
    starNormalScale = row->transform().localScale;
    while (runStar < data->numStar) {
        // The previous pop must end before a new one scales the same row. If it was cut off before
        // its callback, the next line still shows the right number of stars.
        starTween_.Kill(false);
        ShowStarRow(runStar);
        runStar += 1;
        // The callback needs this round's number, and runStar may have moved on by the time it
        // runs.
        const int count = runStar;
        engine::Weak<DialogLevelCompletePrefab> self(this);
        starTween_ = engine::Tween::Sequence(row->gameObject())
                         .Append(engine::Tween::Scale(row->transform(), starNormalScale * POP_SCALE, STAR_GROW_SECONDS))
                         .Append(engine::Tween::Scale(row->transform(), starNormalScale, STAR_SHRINK_SECONDS))
                         .AppendCallback([self, count] {
                             if (DialogLevelCompletePrefab* view = self.Get()) view->ShowStarRow(count);
                             // Played whether or not the view still exists, since the sound does
                             // not need it.
                             SoundManager::PlaySound(StarSound(count));
                         });
        co_await engine::Wait(STAR_PAUSE_SECONDS);
    }
}

void DialogLevelCompletePrefab::OnRestart() {
    AdsManager::ShowInterstitial();
    Finish(DialogLevelComplete::ACTION_RESTART);
}

// Also the back key's action. The record's callback is not run, so the caller is not told of this
// choice.
void DialogLevelCompletePrefab::OnSelectLevel() {
    AdsManager::ShowInterstitial();
    DialogActions::ChangeScene(EScene::SELECT_LEVEL);
}

void DialogLevelCompletePrefab::OnNextLevel() {
    AdsManager::ShowInterstitial();
    Finish(DialogLevelComplete::ACTION_NEXT_LEVEL);
}

void DialogLevelCompletePrefab::OnWatchVideo() {
    // Refuses a press while a video is pending or once one has paid, so the reward is given at
    // most once per view.
    if (videoPending_ || videoWatched_) return;
    videoPending_ = true;
    engine::Weak<DialogLevelCompletePrefab> self(this);
    // Copied so the payment and the toast use the same amount even if the view is destroyed during
    // the video.
    const int coins = rewardCoin;
    AdsManager::ShowVideoReward(
        [self, coins] {
            // The video was watched: the coins are the player's even if the view has gone meanwhile.
            if (DialogLevelCompletePrefab* view = self.Get()) {
                view->videoPending_ = false;
                view->videoWatched_ = true;
                if (BaseButton* button = view->btnWatchVideo.Get()) button->SetEnable(false);
            }
            GameManager::Get().me.UpdateCoin(coins);
            DialogActions::ShowToast(engine::Format(engine::Tr("You get {0} coins from watch video reward"), {std::to_string(coins)}), 2);
            AnalyticsManager::WatchVideoRewardEndGame(1, false);
        },
        [self] {
            // Only the pending flag is cleared, which lets the player try again after a failure.
            if (DialogLevelCompletePrefab* view = self.Get()) view->videoPending_ = false;
            DialogActions::ShowToast(engine::TrLater("Get reward fail! Please try again"), 2);
        });
}
