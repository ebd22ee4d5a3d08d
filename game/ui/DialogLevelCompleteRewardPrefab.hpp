#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/core/Weak.hpp"
#include "game/ui/BaseDialog.hpp"
#include "game/ui/DialogLevelCompleteReward.hpp"
#include "game/ui/LevelCompleteRewardItem.hpp"

class BaseButton;
namespace engine {
class Text;
}

// The level reward wheel: the highlight runs round the slots 24 to 31 times, slowing down, and
// stops on a coin prize; claim it, or watch a video for twice as much, or decline (also the back
// key while nothing has been granted).
class DialogLevelCompleteRewardPrefab : public BaseDialog<DialogLevelCompleteReward, DialogLevelCompleteRewardPrefab> {
public:
    static constexpr PrefabAttribute PREFAB{"Prefabs/DialogLevelCompleteReward", 100};
    static constexpr double START_SECONDS = 0.5;
    static constexpr int MIN_MOVES = 24;
    static constexpr int MAX_MOVES = 31;
    static constexpr double FIRST_INTERVAL = 0.1;
    static constexpr double SLOW_DOWN = 1.01;
    static constexpr double STOP_SECONDS = 1;
    static constexpr float CLAIMED_SECONDS = 2.5f;

    engine::Weak<BaseButton> btnClaim;
    engine::Weak<BaseButton> btnGetMoreCoin;
    engine::Weak<BaseButton> btnNoThanks;
    std::vector<engine::Weak<LevelCompleteRewardItem>> items;
    engine::Weak<engine::Text> textMoreCoin;
    std::int64_t moreCoin = 0;
    engine::Weak<LevelCompleteRewardItem> selectedItem;

    void Prepare() override;
    void Init() override;
    engine::GameObject* FirstFocus() const override;
    void Update() override;

    void OnClaim();
    void OnGetMoreCoin();
    void OnNoThanks();

private:
    engine::Routine Spin();
    engine::Routine ReportClaimLater();
    void EnableButtons(bool claim, bool noThanks);
    // Coins granted (or a video asked for): from here the dialog ends only by its claim.
    bool granting_ = false;
};
