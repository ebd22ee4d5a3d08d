#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Weak.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "game/framework/BaseBehaviour.hpp"
#include "game/level/ControlButton.hpp"
#include "game/level/ESound.hpp"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

// The game's press-sensitive on-screen button: plays its click, dims its pictures while pressed
// and keeps edge flags that the hero and the dialogs poll once per frame. A pointer entering the
// button counts as a press, one leaving it as a release, so a thumb can slide between buttons.
class BaseButton : public BaseBehaviour, public engine::PointerHandler, public ControlButton {
public:
    ESound soundButton = ESound::BTN_CLICK;
    std::map<const engine::Transform*, engine::Color> normalColorDic;
    float disableAlphaRatio = 0.8f;
    bool click = false;
    std::vector<engine::Weak<engine::Image>> images;
    std::vector<engine::Weak<engine::Text>> texts;
    engine::Weak<engine::Button> button;
    bool down = false;
    bool up = false;
    bool press = false;

    void Awake() override;

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnPointerEnter(const engine::PointerEventData& data) override;
    void OnPointerExit(const engine::PointerEventData& data) override;

    const engine::LifeToken& Life() const override { return BaseBehaviour::Life(); }
    // A press that has not been read yet (reading consumes it).
    bool GetKeyDown() override;
    // A release that has not been read yet (reading consumes it).
    bool GetKeyUp() override;
    bool GetKeyPress() const override { return press; }
    void SetEnable(bool enable);
    // The button's one click action (pressed and released over it while interactable); replaces any
    // earlier one, so a view that binds again does not run its handler twice.
    void SetClickListener(std::function<void()> action) override;
    void SetSelect(bool enable);
    engine::Color GetNormalColor(const engine::Transform& t) const;

private:
    void Pressed();
    void Released();
    bool Blocked() const;
    // Every picture and text at `alpha` times its authored alpha, or at `alpha` itself.
    void SetAlphas(float alpha, bool relative);
};
