/*
 * Runs the prize wheel and pays out its result. Prepare switches the slots off and leaves only
 * declining open; Init starts Spin, which moves selectedItem along the slots and, once stopped,
 * sets moreCoin and enables the two paying buttons. OnClaim pays at once, OnGetMoreCoin after a
 * rewarded video, and both then let ReportClaimLater finish the dialog. They share granting_:
 * whichever starts first sets it, which blocks the other, the back key and declining.
 */
#include "game/ui/DialogLevelCompleteRewardPrefab.hpp"

#include "engine/core/Log.hpp"
#include "engine/i18n/Localization.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/GameManager.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "game/ui/BackKey.hpp"
#include "game/ui/ButtonClick.hpp"
#include "game/ui/DialogActions.hpp"
#include "game/ui/SoundManager.hpp"

void DialogLevelCompleteReward::ShowDialog() {
    DialogLevelCompleteRewardPrefab::Instance()->ShowDialog(
        std::static_pointer_cast<DialogLevelCompleteReward>(shared_from_this()));
}

// The claim flag switches the plain claim and the video button together, as both pay from the
// selected slot.
void DialogLevelCompleteRewardPrefab::EnableButtons(bool claim, bool noThanks) {
    if (BaseButton* b = btnClaim.Get()) b->SetEnable(claim);
    if (BaseButton* b = btnGetMoreCoin.Get()) b->SetEnable(claim);
    if (BaseButton* b = btnNoThanks.Get()) b->SetEnable(noThanks);
}

void DialogLevelCompleteRewardPrefab::Prepare() {
    for (auto& slot : items) {
        if (LevelCompleteRewardItem* item = slot.Get()) {
            item->SetActive(false);
            item->ShowArrow(false);
        }
    }
    EnableButtons(false, true);
}

engine::GameObject* DialogLevelCompleteRewardPrefab::FirstFocus() const { return ObjectOf(btnClaim); }

void DialogLevelCompleteRewardPrefab::Init() {
    OnButtonClick(btnClaim, this, &DialogLevelCompleteRewardPrefab::OnClaim);
    OnButtonClick(btnGetMoreCoin, this, &DialogLevelCompleteRewardPrefab::OnGetMoreCoin);
    OnButtonClick(btnNoThanks, this, &DialogLevelCompleteRewardPrefab::OnNoThanks);
    // Any earlier spin is stopped first, so two of them can't move the highlight and selectedItem
    // at the same time.
    StopAllRoutines();
    StartRoutine(Spin());
}

void DialogLevelCompleteRewardPrefab::Update() {
    if (BackKey::Down() && !granting_) OnNoThanks();
}

engine::Routine DialogLevelCompleteRewardPrefab::Spin() {
    co_await engine::Wait(START_SECONDS);
    // Without slots the remainder below would divide by zero. The paying buttons stay disabled,
    // and declining still ends the dialog.
    if (items.empty()) {
        engine::Log::Error("DialogLevelCompleteRewardPrefab: the wheel has no slots");
        co_return;
    }
    // The bound is MAX_MOVES + 1 so that 31 moves can be drawn too. Move i lights slot i % count:
    // with 8 slots, 24 moves end on i = 23, slot 7.
    const int n = AppUtils::RandomInt(MIN_MOVES, MAX_MOVES + 1);
    double interval = FIRST_INTERVAL;
    const size_t count = items.size();
    for (int i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>(i) % count;
        for (size_t k = 0; k < count; ++k) {
            if (LevelCompleteRewardItem* item = items[k].Get()) item->SetActive(k == at);
        }
        selectedItem = items[at];
        // Stretched before the wait, so the first pause is 0.1 * 1.01 = 0.101 s and the 24th about
        // 0.127 s.
        interval *= SLOW_DOWN;
        SoundManager::PlaySound(ESound::HOME_REWARD_PIN);
        co_await engine::Wait(interval);
    }
    co_await engine::Wait(STOP_SECONDS);
    LevelCompleteRewardItem* selected = selectedItem.Get();
    // selectedItem is weak, so the slot may be gone after the wait; then no prize is offered.
    if (!selected) co_return;
    selected->ShowArrow(true);
    moreCoin = selected->coin * 2;
    if (engine::Text* t = textMoreCoin.Get()) t->text = AppUtils::FormatNumber(moreCoin);
    SoundManager::PlaySound(ESound::HOME_REWARD_END);
    EnableButtons(true, true);
}

engine::Routine DialogLevelCompleteRewardPrefab::ReportClaimLater() {
    co_await engine::Wait(CLAIMED_SECONDS);
    Finish(DialogLevelCompleteReward::ACTION_CLAIM);
}

void DialogLevelCompleteRewardPrefab::OnClaim() {
    LevelCompleteRewardItem* selected = selectedItem.Get();
    if (granting_ || !selected) return;
    granting_ = true;
    GameManager::Get().me.UpdateCoin(selected->coin);
    EnableButtons(false, false);
    DialogActions::ShowToast(engine::Format(engine::Tr("You get {0} coins"), {std::to_string(selected->coin)}), CLAIMED_SECONDS);
    StopAllRoutines();
    StartRoutine(ReportClaimLater());
}

void DialogLevelCompleteRewardPrefab::OnGetMoreCoin() {
    if (granting_) return;
    if (!selectedItem.Get()) {
        OnNoThanks();
        return;
    }
    granting_ = true;
    engine::Weak<DialogLevelCompleteRewardPrefab> self(this);
    // Copied by value, so the reward is still paid if the view is destroyed while the video plays.
    const std::int64_t coins = moreCoin;
    AdsManager::ShowVideoReward(
        [self, coins] {
            AnalyticsManager::WatchVideoLevelCompleteReward(1);
            GameManager::Get().me.UpdateCoin(coins);
            DialogActions::ShowToast(engine::Format(engine::Tr("You get {0} coins from watch video reward"), {std::to_string(coins)}), CLAIMED_SECONDS);
            if (DialogLevelCompleteRewardPrefab* view = self.Get()) {
                view->EnableButtons(false, false);
                view->StopAllRoutines();
                view->StartRoutine(view->ReportClaimLater());
            }
        },
        [self] {
            DialogActions::ShowToast(engine::TrLater("Get reward fail. Please try again!"));
            // Clearing the flag lets the player try the video again, claim the plain prize or
            // decline.
            if (DialogLevelCompleteRewardPrefab* view = self.Get()) view->granting_ = false;
        });
}

void DialogLevelCompleteRewardPrefab::OnNoThanks() {
    if (granting_) return;
    Finish(DialogLevelCompleteReward::ACTION_CANCEL);
}
