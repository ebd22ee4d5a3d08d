/*
 * Shows the player's totals in one text block and closes with an interstitial. The record's
 * ShowDialog hands itself to the view, whose base calls Prepare to fill the text and later Init to
 * bind the close button. The button and the back key both end in OnCloseClick, which reports
 * ACTION_CLOSE through Finish.
 */
#include "game/ui/DialogAchievement.hpp"

#include <memory>

#include "engine/ui/Text.hpp"
#include "game/data/GameManager.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/services/AdsManager.hpp"
#include "game/ui/BackKey.hpp"
#include "game/ui/BaseButton.hpp"
#include "game/ui/ButtonClick.hpp"
#include "game/ui/DialogAchievementPrefab.hpp"

// The record must already be owned by a shared_ptr, since shared_from_this throws otherwise; the
// view then shares that ownership through its data field.
void DialogAchievement::ShowDialog() {
    DialogAchievementPrefab::Instance()->ShowDialog(std::static_pointer_cast<DialogAchievement>(shared_from_this()));
}

void DialogAchievementPrefab::Prepare() {
    engine::Text* text = textContent.Get();
    if (!text) return;
    const User& me = GameManager::Get().me;
    // The order of the numbers and the blank line between them must match the labels in the stored
    // view, because nothing else ties a number to its label. The braces widen to 64 bits and would
    // refuse a narrowing conversion at compile time.
    text->text = AppUtils::FormatNumber(me.numCollectedCoin) + "\n\n" +
                 AppUtils::FormatNumber(std::int64_t{me.numBreakedBrick}) + "\n\n" +
                 AppUtils::FormatNumber(std::int64_t{me.numKilledEnemy}) + "\n\n" +
                 AppUtils::FormatNumber(std::int64_t{GameManager::GetTotalScore()}) + "\n\n" +
                 AppUtils::FormatNumber(std::int64_t{GameManager::GetLastLevelUnlock()});
}

engine::GameObject* DialogAchievementPrefab::FirstFocus() const { return ObjectOf(btnClose); }

void DialogAchievementPrefab::Init() {
    engine::Weak<DialogAchievementPrefab> self(this);
    if (BaseButton* close = btnClose.Get()) {
        close->SetClickListener([self] {
            if (DialogAchievementPrefab* view = self.Get()) view->OnCloseClick();
        });
    }
}

// Does not depend on Init, so the back key can close the view even while the opening effect runs.
void DialogAchievementPrefab::Update() {
    if (BackKey::Down()) OnCloseClick();
}

void DialogAchievementPrefab::OnCloseClick() {
    // Finish ignores a second call by itself, but the ad comes before it; without this test, a
    // click and the back key in one frame would ask for two ads.
    if (IsClosed()) return;
    AdsManager::ShowInterstitial();
    Finish(DialogAchievement::ACTION_CLOSE);
}
