#pragma once
#include "engine/core/Weak.hpp"
#include "game/ui/BaseDialog.hpp"
#include "game/ui/DialogAchievement.hpp"

namespace engine {
class Text;
}
class BaseButton;

// The player's lifetime numbers: coins collected, bricks broken, enemies killed, total score and
// the last unlocked level, one a line; the labels belong to the stored view.
class DialogAchievementPrefab : public BaseDialog<DialogAchievement, DialogAchievementPrefab> {
public:
    static constexpr PrefabAttribute PREFAB{"Prefabs/DialogAchievement", 100};

    engine::Weak<BaseButton> btnClose;
    engine::Weak<engine::Text> textContent;

    void Prepare() override;
    void Init() override;
    engine::GameObject* FirstFocus() const override;
    void Update() override;

private:
    void OnCloseClick();
};
