#pragma once
#include "engine/core/Weak.hpp"
#include "game/ui/BaseDialog.hpp"
#include "game/ui/DialogRevive.hpp"

class BaseButton;
class TimeCountDown;
namespace engine {
class Text;
}

// The revive offer: a rewarded video within 10 s revives the hero; cancel, the back key, a failed
// video or the time running out decline it.
class DialogRevivePrefab : public BaseDialog<DialogRevive, DialogRevivePrefab> {
public:
    static constexpr PrefabAttribute PREFAB{"Prefabs/DialogRevive", 100};
    static constexpr float OFFER_SECONDS = 10;

    engine::Weak<BaseButton> btnOk;
    engine::Weak<BaseButton> btnCancel;
    engine::Weak<TimeCountDown> timeCountDown;
    engine::Weak<engine::Text> textRemainNumRevive;

    void Prepare() override;
    void Init() override;
    engine::GameObject* FirstFocus() const override;
    void Update() override;

    void OnOk();
    void OnCancel();

private:
    // The video is playing: its end decides, not the back key.
    bool videoPending_ = false;
};
