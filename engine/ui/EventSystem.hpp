#pragma once
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Weak.hpp"
#include "engine/ui/PointerHandler.hpp"

namespace engine {

// Routes the frame's pointer events (engine::Input::pointerEvents: the mouse as finger -1 and
// every touch finger on its own) to the interface controls, in the order they happened, in the
// Input phase, so that handlers run before behaviours' Update. Add it to the runtime after the
// platform input system, which fills Input in the same phase. Each pointer hits the top-most
// raycast target under it; the handlers are found on that object or its nearest ancestor that has
// any. Hover needs a pressed pointer: a mouse moving with no button held enters nothing.
class EventSystem : public RuntimeSystem {
public:
    explicit EventSystem(Runtime& runtime);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void OnPhase(FramePhase phase) override;
    // The object that takes the events of a pointer at this point, or nullptr.
    GameObject* FindTarget(Vec2 screenPoint) const { return TargetAt(runtime_, screenPoint); }
    static GameObject* TargetAt(Runtime& runtime, Vec2 screenPoint);
    // Hands `target` the events of a pointer that goes down on it and is lifted at once (enter,
    // down, up, click, exit), as a quick tap does: the keys press a focused control this way.
    static void Tap(GameObject* target, const PointerEventData& data);

private:
    struct Pointer {
        int fingerId = 0;
        Vec2 pressPosition;
        Weak<GameObject> over;
        Weak<GameObject> pressed;
    };
    enum class Kind { Down, Up, Enter, Exit, Click };
    static void Send(GameObject* target, Kind kind, const PointerEventData& data);
    void SetOver(Pointer& pointer, GameObject* target, const PointerEventData& data);
    Pointer* FindPointer(int fingerId);
    void Release(Pointer& pointer, Vec2 position, bool click);

    Runtime& runtime_;
    std::vector<Pointer> pointers_;
};

}  // namespace engine
