#pragma once
#include "engine/core/Weak.hpp"
#include "game/ui/BaseDialog.hpp"
#include "game/ui/DialogGamePause.hpp"

class BaseButton;

// The pause view: resume, restart, level select; the back key and the pause key resume.
class DialogGamePausePrefab : public BaseDialog<DialogGamePause, DialogGamePausePrefab> {
public:
    static constexpr PrefabAttribute PREFAB{"Prefabs/DialogGamePause", 100};

    engine::Weak<BaseButton> btnRate;
    engine::Weak<BaseButton> btnLeaderboard;
    engine::Weak<BaseButton> btnShop;
    engine::Weak<BaseButton> btnResume;
    engine::Weak<BaseButton> btnRestart;
    engine::Weak<BaseButton> btnSelectLevel;

    void Prepare() override {}
    void Init() override;
    engine::GameObject* FirstFocus() const override;
    void Update() override;

    void OnResume();
    void OnRestart();
};
