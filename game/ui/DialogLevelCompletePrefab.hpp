#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Weak.hpp"
#include "game/ui/BaseDialog.hpp"
#include "game/ui/DialogLevelComplete.hpp"

class BaseButton;
namespace engine {
class Image;
class Text;
}  // namespace engine

// The level-complete view: the score counts up, the stars pop in one by one with their sounds, a
// rewarded video offers at least 60 coins; restart, level select or next level. The back key
// leaves for the level select.
class DialogLevelCompletePrefab : public BaseDialog<DialogLevelComplete, DialogLevelCompletePrefab> {
public:
    static constexpr PrefabAttribute PREFAB{"Prefabs/DialogLevelComplete", 100};
    static constexpr int MIN_REWARD_COIN = 60;
    static constexpr int SCORE_STEP = 59;
    static constexpr double SCORE_STEP_SECONDS = 0.01;
    static constexpr double STARS_DELAY_SECONDS = 0.5;
    static constexpr double STAR_GROW_SECONDS = 0.75;
    static constexpr double STAR_SHRINK_SECONDS = 0.2;
    static constexpr double STAR_PAUSE_SECONDS = 1;
    static constexpr float POP_SCALE = 1.1f;

    engine::Weak<BaseButton> btnRate;
    engine::Weak<BaseButton> btnLeaderboard;
    engine::Weak<BaseButton> btnShop;
    engine::Weak<BaseButton> btnRestart;
    engine::Weak<BaseButton> btnSelectLevel;
    engine::Weak<BaseButton> btnNextLevel;
    engine::Weak<BaseButton> btnWatchVideo;
    engine::Weak<engine::Text> textScore;
    engine::Weak<engine::Text> textHighScore;
    engine::Weak<engine::Image> imgStar;
    // Entry k shows k stars (k = 0 to 3).
    std::vector<std::string> spriteStars;
    engine::Weak<engine::Text> textVideoRewardCoin;
    int rewardCoin = 0;
    int runScore = 0;
    engine::Vec3 starNormalScale{1, 1, 1};
    int runStar = 0;

    void Prepare() override;
    void Init() override;
    engine::GameObject* FirstFocus() const override;
    void Update() override;

    void OnRestart();
    void OnSelectLevel();
    void OnNextLevel();
    void OnWatchVideo();

private:
    engine::Routine CountScore();
    engine::Routine ShowStars();
    void ShowStarRow(int stars);

    engine::Tween starTween_;
    bool videoPending_ = false;
    bool videoWatched_ = false;
};
