#pragma once
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/core/Weak.hpp"
#include "game/ui/BaseDialog.hpp"
#include "game/ui/DialogHomeReward.hpp"

class BaseButton;
class HomeRewardItem;

// The home reward: a highlight runs round the slots, slowing down, and stops on the prize; the
// player claims it by watching a rewarded video or declines.
class DialogHomeRewardPrefab : public BaseDialog<DialogHomeReward, DialogHomeRewardPrefab> {
public:
    static constexpr PrefabAttribute PREFAB{"Prefabs/DialogHomeReward", 100};
    static constexpr double START_WAIT = 0.5;  // seconds before the first move
    static constexpr int MIN_MOVES = 24;
    static constexpr int MAX_MOVES_EXCLUDED = 32;
    static constexpr double FIRST_INTERVAL = 0.1;  // seconds, before its first growth
    static constexpr double INTERVAL_GROWTH = 1.01;  // per move
    static constexpr double STOP_WAIT = 1;  // seconds between the last move and the prize

    engine::Weak<BaseButton> btnClaim;
    engine::Weak<BaseButton> btnNoThanks;
    // The slots in wheel order.
    std::vector<engine::Weak<HomeRewardItem>> items;
    engine::Weak<HomeRewardItem> selectedItem;

    void Prepare() override;
    void Init() override;
    engine::GameObject* FirstFocus() const override;
    void Update() override;

private:
    engine::Routine RunWheel();
    void OnClaimClick();
    void OnNoThanksClick();
    // A claim's video is on screen; a second press must not ask for another.
    bool waitingVideo_ = false;
};
