#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Weak.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

class Image;
class RectTransform;

// A horizontal slider from `minValue` (left) to `maxValue` (right). A pointer that goes down on
// it sets the value where it is and drags it while held; with the keys' focus on it, Left and
// Right move it by `keyStep` (FocusNavigator hands them over). `fill` (a filled image) shows the
// part up to the value, `handle` is moved along the slider's width. Every change of the value
// calls onValueChanged once with the new value.
class Slider : public Behaviour, public PointerHandler {
public:
    float minValue = 0;
    float maxValue = 100;
    float keyStep = 5;
    bool wholeNumbers = true;
    bool interactable = true;
    Weak<Image> fill;
    Weak<RectTransform> handle;

    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); tells the listeners only when it changed.
    void SetValue(float v);
    // Sets the value without telling the listeners (a view showing a stored setting).
    void SetValueWithoutNotify(float v);
    // One key step: +1 to the right, -1 to the left.
    void Step(int direction);

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

private:
    float Clamp(float v) const;
    void SetFromScreenX(float x);
    void Show();
    int dragFinger_ = NO_FINGER;
    float value_ = 0;
    static constexpr int NO_FINGER = -1000;
};

}  // namespace engine
