#pragma once
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Weak.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

class Graphic;

// A pressable control. Pointer down/up/enter/exit reach the listeners whether or not the button is
// interactable (the game's own button plays its click sound even when disabled and checks the
// flag itself); a click needs the button interactable. The target graphic (by default the first
// graphic on the object) is tinted: pressed while a pointer that went down on the button is over
// it, disabled while not interactable.
class Button : public Behaviour, public PointerHandler {
public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Weak<Graphic> targetGraphic;

    UiEvent<> onClick;
    UiEvent<const PointerEventData&> onPointerDown;
    UiEvent<const PointerEventData&> onPointerUp;
    UiEvent<const PointerEventData&> onPointerEnter;
    UiEvent<const PointerEventData&> onPointerExit;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

    // A pointer that went down on the button is over it now.
    bool IsPressed() const;

private:
    void ApplyTint();
    std::vector<int> pressing_;  // fingers that went down on the button and are not yet lifted
    std::vector<int> over_;      // fingers over the button
};

}  // namespace engine
