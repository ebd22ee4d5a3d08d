#pragma once
#include "engine/core/Math.hpp"

namespace engine {

// One pointer (the mouse is finger -1, every touch finger its own) as a control sees it.
struct PointerEventData {
    int fingerId = 0;
    Vec2 position;       // reference screen pixels, origin bottom-left
    Vec2 pressPosition;  // where this pointer went down
};

// A component that takes pointer events. The event system hands each event to every handler on
// the object hit (the top-most raycast target, or its nearest ancestor that has handlers):
// enter before down when a pointer goes down, exit after up when it is lifted, exit and enter
// when it slides onto another control, and click on release over the control it went down on.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*data*/) {}
    virtual void OnPointerUp(const PointerEventData& /*data*/) {}
    virtual void OnPointerEnter(const PointerEventData& /*data*/) {}
    virtual void OnPointerExit(const PointerEventData& /*data*/) {}
    virtual void OnPointerClick(const PointerEventData& /*data*/) {}
};

}  // namespace engine
