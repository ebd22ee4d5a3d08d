#pragma once

namespace engine {

class ComponentRegistry;

// Registers Canvas, RectTransform, Image, Text, Button, GridLayoutGroup and InputField with their stored fields;
// a second call for the same registry does nothing.
// Enumerations take their value's name ("Filled", "Radial360", "MiddleLeft") or its number.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
