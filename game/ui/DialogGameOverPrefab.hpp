#pragma once
#include "engine/core/Weak.hpp"
#include "game/ui/BaseDialog.hpp"
#include "game/ui/DialogGameOver.hpp"

class BaseButton;
namespace engine {
class Text;
}

// The game-over view: restart, level select, and 60 coins for a rewarded video once per opening;
// the back key leaves for the level select.
class DialogGameOverPrefab : public BaseDialog<DialogGameOver, DialogGameOverPrefab> {
public:
    static constexpr PrefabAttribute PREFAB{"Prefabs/DialogGameOver", 100};
    static constexpr int VIDEO_COINS = 60;

    engine::Weak<BaseButton> btnRate;
    engine::Weak<BaseButton> btnLeaderboard;
    engine::Weak<BaseButton> btnShop;
    engine::Weak<BaseButton> btnRestart;
    engine::Weak<BaseButton> btnSelectLevel;
    engine::Weak<BaseButton> btnWatchVideo;
    engine::Weak<engine::Text> text;

    void Prepare() override {}
    void Init() override;
    engine::GameObject* FirstFocus() const override;
    void Update() override;

    void OnRestart();
    void OnSelectLevel();
    void OnWatchVideo();

private:
    // A video asked for and not yet ended: further presses wait for it.
    bool videoPending_ = false;
    bool videoWatched_ = false;
};
