#pragma once
#include "engine/core/Routine.hpp"
#include "engine/core/Weak.hpp"
#include "game/ui/BaseScene.hpp"

namespace engine {
class Text;
}
class BaseButton;
class UpdateCoinEvent;

// The home screen: play, the coin balance, the sound and music switches, a video for coins, the
// shop, achievements, settings, leaderboard and store page. Once a run, when three levels are open and the
// device is online, it offers the reward wheel. The back key asks whether to quit.
class HomeScene : public BaseScene {
public:
    static constexpr double HOME_REWARD_DELAY = 0.5;  // seconds after the screen starts
    static constexpr int HOME_REWARD_LEVEL = 3;  // levels unlocked before the wheel is offered
    static constexpr int VIDEO_REWARD_COIN = 50;

    engine::Weak<BaseButton> btnPlay;
    engine::Weak<BaseButton> btnLeaderboard;
    engine::Weak<BaseButton> btnAddCoin;
    engine::Weak<BaseButton> btnSound;
    engine::Weak<BaseButton> btnMusic;
    engine::Weak<BaseButton> btnVideoReward;
    engine::Weak<BaseButton> btnRate;
    engine::Weak<BaseButton> btnAchievement;
    engine::Weak<BaseButton> btnSettings;
    engine::Weak<engine::Text> textCoin;
    // What the home screen keeps for the rest of the run (the current runtime's).
    struct RunState {
        // The home reward has been offered in this run of the application.
        bool isShowHomeReward = false;
    };
    static RunState& Run();
    // The shop, the achievements or the settings, opened from here, is open.
    bool isShowDialog = false;

    void Start() override;
    void Update() override;
    void EventUpdateCoin(UpdateCoinEvent& evt);

protected:
    void DeclareEventHandlers(HandlerDeclarations& declarations) override;

private:
    void BindButtons();
    void DialogClosed();
    void ShowSwitches();
    void ShowCoin();
    void OnVideoRewardClick();
    engine::Routine ShowHomeRewardLater();
    // The frame in which the shop, the achievements or the quit question reported: the back key
    // that closed them must not also ask to quit.
    long long dialogClosedFrame_ = -1;
    // The quit question is open; the back key answers it instead of asking again.
    bool quitQuestionOpen_ = false;
};
