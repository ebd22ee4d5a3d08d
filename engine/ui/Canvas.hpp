#pragma once
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class GameObject;
class Renderer;
class Runtime;

// The root of a screen-space interface, laid out on the 1280x720 reference screen (the renderer
// letterboxes that screen onto any window, so the interface scales with it). Canvases are drawn
// over the world by `sortingOrder`, then creation order; inside one, depth first in sibling
// order, so later siblings are drawn on top and hit first. A canvas under another canvas is an
// ordinary element of the outer one. The keys' focus mark (FocusNavigator) is drawn right over
// the focused control, so what is drawn later covers it as it covers the control.
class Canvas : public Behaviour {
public:
    static constexpr Vec2 REFERENCE_RESOLUTION{1280, 720};

    Canvas();
    ~Canvas() override;

    int sortingOrder = 0;

    // True when no canvas is above this object.
    static bool IsRoot(const GameObject& object);
    // Draws every root canvas of the runtime.
    static void DrawAll(Renderer& renderer, Runtime& runtime);
    // The top-most object with an enabled raycast-target graphic under the point, or nullptr.
    static GameObject* Raycast(Runtime& runtime, Vec2 screenPoint);
    // The runtime's active root canvases in drawing order.
    static void RootsInOrder(Runtime& runtime, std::vector<Canvas*>& out);

private:
    unsigned long long creationIndex_ = 0;
};

}  // namespace engine
