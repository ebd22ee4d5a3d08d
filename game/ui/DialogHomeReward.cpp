/*
 * Spins a reward wheel and pays its prize after a rewarded video. Prepare clears the slots and
 * locks Claim, Init starts the RunWheel routine, and that routine unlocks Claim once it has
 * stopped on a slot. OnClaimClick then asks for the video, whose success callback pays and closes
 * the view. While the video is pending, waitingVideo_ holds off declining, the back key and
 * further claims.
 */
#include "game/ui/DialogHomeReward.hpp"

#include <memory>
#include <string>

#include "engine/i18n/Localization.hpp"
#include "game/data/GameManager.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "game/ui/BackKey.hpp"
#include "game/ui/BaseButton.hpp"
#include "game/ui/ButtonClick.hpp"
#include "game/ui/DialogHomeRewardPrefab.hpp"
#include "game/ui/HomeRewardItem.hpp"
#include "game/ui/SoundManager.hpp"
#include "game/ui/Toast.hpp"

void DialogHomeReward::ShowDialog() {
    DialogHomeRewardPrefab::Instance()->ShowDialog(std::static_pointer_cast<DialogHomeReward>(shared_from_this()));
}

void DialogHomeRewardPrefab::Prepare() {
    for (auto& slot : items) {
        if (HomeRewardItem* item = slot.Get()) {
            item->SetActive(false);
            item->ShowArrow(false);
        }
    }
    // Claim stays locked until RunWheel has settled, otherwise a press could take whatever slot
    // the highlight was passing.
    if (BaseButton* claim = btnClaim.Get()) claim->SetEnable(false);
}

engine::GameObject* DialogHomeRewardPrefab::FirstFocus() const { return ObjectOf(btnClaim); }

void DialogHomeRewardPrefab::Init() {
    engine::Weak<DialogHomeRewardPrefab> self(this);
    if (BaseButton* claim = btnClaim.Get()) {
        claim->SetClickListener([self] {
            if (DialogHomeRewardPrefab* view = self.Get()) view->OnClaimClick();
        });
    }
    if (BaseButton* noThanks = btnNoThanks.Get()) {
        noThanks->SetClickListener([self] {
            if (DialogHomeRewardPrefab* view = self.Get()) view->OnNoThanksClick();
        });
    }
    // Ends a wheel left from an earlier showing, so two routines never move the highlight at once.
    StopAllRoutines();
    StartRoutine(RunWheel());
}

// Back during the claim's video would close the wheel under a video that has still to pay.
void DialogHomeRewardPrefab::Update() {
    if (BackKey::Down() && !waitingVideo_) OnNoThanksClick();
}

// Steps the highlight from slot to slot, suspending between moves so the game keeps running. The
// prize is decided by the number of moves alone: it is slot (moves - 1) modulo the slot count.
engine::Routine DialogHomeRewardPrefab::RunWheel() {
    co_await engine::Wait(START_WAIT);
    // With the upper bound excluded this gives 24 to 31 moves. On a wheel of eight slots, 24 moves
    // end on index 7 and 25 on index 0, so each slot matches exactly one number of moves.
    const int moves = AppUtils::RandomInt(MIN_MOVES, MAX_MOVES_EXCLUDED);
    double interval = FIRST_INTERVAL;
    const size_t count = items.size();
    // Must come before the loop, where a count of zero would be a modulo by zero. Claim stays
    // locked then, but the player can still decline.
    if (count == 0) {
        AppUtils::LogError("DialogHomeRewardPrefab: the wheel has no slots");
        co_return;
    }
    for (int i = 0; i < moves; ++i) {
        const size_t current = static_cast<size_t>(i) % count;
        for (size_t k = 0; k < count; ++k) {
            if (HomeRewardItem* item = items[k].Get()) item->SetActive(k == current);
        }
        // Updated on each move, so after the loop it holds the slot that is still lit.
        selectedItem = items[current];
        // Grows before the wait, so the first pause is 0.101 s and the 24th about 0.127 s.
        interval *= INTERVAL_GROWTH;
        SoundManager::PlaySound(ESound::HOME_REWARD_PIN);
        co_await engine::Wait(interval);
    }
    co_await engine::Wait(STOP_WAIT);
    if (HomeRewardItem* item = selectedItem.Get()) item->ShowArrow(true);
    SoundManager::PlaySound(ESound::HOME_REWARD_END);
    if (BaseButton* claim = btnClaim.Get()) claim->SetEnable(true);
}

void DialogHomeRewardPrefab::OnClaimClick() {
    HomeRewardItem* item = selectedItem.Get();
    // With no slot to pay from, the claim is treated as declining.
    if (!item) {
        OnNoThanksClick();
        return;
    }
    if (waitingVideo_) return;
    waitingVideo_ = true;
    // Type and amount are copied now because the slot may be gone by the time the video ends.
    const HomeRewardItem::HomeRewardType type = item->type;
    const int n = item->numReward;
    engine::Weak<DialogHomeRewardPrefab> self(this);
    // A watched video pays, even when the wheel has gone with its scene meanwhile.
    auto success = [self, type, n] {
        AnalyticsManager::WatchVideoStartReward(1);
        User& me = GameManager::Get().me;
        std::string what;  // the toast pattern of the prize
        switch (type) {
            case HomeRewardItem::HomeRewardType::COIN:
                me.UpdateCoin(n);
                what = engine::Tr("You get {0} coins from watch video reward");
                break;
            case HomeRewardItem::HomeRewardType::POWER:
                me.BuyPower(n);
                what = engine::Tr("You get {0} power from watch video reward");
                break;
            case HomeRewardItem::HomeRewardType::BULLET:
                me.BuyBullet(n);
                what = engine::Tr("You get {0} bullet from watch video reward");
                break;
        }
        std::make_shared<Toast>(engine::Format(what, {std::to_string(n)}), 0)->Show();
        // Closes last, after the prize is paid. waitingVideo_ is left set, which does not matter
        // to Finish and keeps other presses out until the view is gone.
        if (DialogHomeRewardPrefab* view = self.Get()) view->Finish(DialogHomeReward::ACTION_CLAIM);
    };
    auto fail = [self] {
        // Unlocks the view again, so the player can retry the claim or decline.
        if (DialogHomeRewardPrefab* view = self.Get()) view->waitingVideo_ = false;
        std::make_shared<Toast>(engine::TrLater("Get reward fail. Please try again!"), 0)->Show();
    };
    AdsManager::ShowVideoReward(success, fail);
}

void DialogHomeRewardPrefab::OnNoThanksClick() {
    if (waitingVideo_) return;  // the claim's video decides
    Finish(DialogHomeReward::ACTION_CANCEL);
}
