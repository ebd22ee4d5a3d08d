#pragma once
#include "engine/core/Weak.hpp"
#include "game/ui/BaseDialog.hpp"
#include "game/ui/DialogLeaderBoard.hpp"

class BaseButton;

// The leaderboard panel: shows what its stored view holds and closes without a report.
class DialogLeaderBoardPrefab : public BaseDialog<DialogLeaderBoard, DialogLeaderBoardPrefab> {
public:
    static constexpr PrefabAttribute PREFAB{"Prefabs/DialogLeaderBoard", 100};

    engine::Weak<BaseButton> btnClose;

    void Init() override;
    engine::GameObject* FirstFocus() const override;
    void Update() override;
};
