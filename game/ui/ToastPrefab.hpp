#pragma once
#include "engine/core/Routine.hpp"
#include "engine/core/Weak.hpp"
#include "game/ui/BaseDialog.hpp"
#include "game/ui/Toast.hpp"

namespace engine {
class Text;
}

// The toast view: shows the text, then closes itself.
class ToastPrefab : public BaseDialog<Toast, ToastPrefab> {
public:
    static constexpr PrefabAttribute PREFAB{"Prefabs/Toast", 100};

    engine::Weak<engine::Text> textContent;

    void Prepare() override;
    void Init() override;

private:
    engine::Routine HideLater(double seconds);
};
