/*
 * Declares the view that asks the question held in its record, with references to the two buttons
 * and the text it fills.
 */
#pragma once
#include "engine/core/Weak.hpp"
#include "game/ui/BaseDialog.hpp"
#include "game/ui/DialogConfirm.hpp"

namespace engine {
// A forward declaration is enough for the weak reference below; the source file includes the full
// type before using it.
class Text;
}
class BaseButton;

// A question with OK and Cancel; the back key cancels.
class DialogConfirmPrefab : public BaseDialog<DialogConfirm, DialogConfirmPrefab> {
public:
    static constexpr PrefabAttribute PREFAB{"Prefabs/DialogConfirm", 100};

    engine::Weak<BaseButton> btnOk;
    engine::Weak<BaseButton> btnCancel;
    engine::Weak<engine::Text> textContent;

    // Runs before the opening effect, so the question is readable while the panel grows.
    void Prepare() override;
    void Init() override;
    engine::GameObject* FirstFocus() const override;
    void Update() override;
};
