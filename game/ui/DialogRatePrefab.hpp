#pragma once
#include "engine/core/Routine.hpp"
#include "engine/core/Weak.hpp"
#include "game/ui/BaseDialog.hpp"
#include "game/ui/DialogRate.hpp"

class BaseButton;

// The rating request: five stars open the store page, fewer thank the player; either way the
// view closes itself a moment later.
class DialogRatePrefab : public BaseDialog<DialogRate, DialogRatePrefab> {
public:
    static constexpr PrefabAttribute PREFAB{"Prefabs/DialogRate", 100};
    static constexpr double CLOSE_DELAY = 1.5;  // seconds after a star button

    engine::Weak<BaseButton> btnCancel;
    engine::Weak<BaseButton> btnStar1To4;
    engine::Weak<BaseButton> btnStar5;

    void Init() override;
    engine::GameObject* FirstFocus() const override;
    void Update() override;

private:
    void OnStarClick(int star);
    void OnCancelClick();
    engine::Routine CloseLater();
};
