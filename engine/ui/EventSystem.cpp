/*
 * Turns the frame's pointer events into handler calls, keeping one `Pointer` per finger from its
 * down to its up. A down sends enter and then down, a move sends exit and enter when the target
 * changes, and an up sends up, perhaps click, then exit. Handlers may destroy objects at any of
 * these steps, so pointers hold their targets weakly and `Send` checks them again.
 */
#include "engine/ui/EventSystem.hpp"

#include <algorithm>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/InputField.hpp"

namespace engine {
namespace {
bool HasHandler(const GameObject& o) {
    for (const auto& c : o.components()) {
        // A handler that is also a Behaviour counts only while enabled. A button's `interactable`
        // plays no part, so a greyed-out button still takes the pointer instead of passing it to
        // an ancestor.
        if (!c->IsAlive() || !dynamic_cast<PointerHandler*>(c.get())) continue;
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->enabled()) return true;
    }
    return false;
}
}  // namespace

EventSystem::EventSystem(Runtime& runtime) : runtime_(runtime) { runtime_.AddSystem(this); }
EventSystem::~EventSystem() { runtime_.RemoveSystem(this); }

GameObject* EventSystem::TargetAt(Runtime& runtime, Vec2 screenPoint) {
    GameObject* hit = Canvas::Raycast(runtime, screenPoint);
    // Climbs from the hit graphic to the nearest object with a handler, so a press on a button's
    // caption reaches the button.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        if (HasHandler(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
}

void EventSystem::Send(GameObject* target, Kind kind, const PointerEventData& data) {
    // Null is accepted here, which lets `SetOver` and `Release` pass on an empty target without a
    // check of their own.
    if (!target || !target->IsAlive() || !target->activeInHierarchy()) return;
    // By index: a handler may add components to the object.
    for (size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (!h || !c->IsAlive()) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) continue;
        switch (kind) {
            case Kind::Down: h->OnPointerDown(data); break;
            case Kind::Up: h->OnPointerUp(data); break;
            case Kind::Enter: h->OnPointerEnter(data); break;
            case Kind::Exit: h->OnPointerExit(data); break;
            case Kind::Click: h->OnPointerClick(data); break;
        }
        // A handler may have destroyed the target; its remaining components then get nothing.
        if (!target->IsAlive()) return;
    }
}

void EventSystem::Tap(GameObject* target, const PointerEventData& data) {
    // The weak reference is read anew for each event, so a target destroyed by, say, its down
    // handler is not sent the up and click.
    Weak<GameObject> alive(target);
    for (Kind kind : {Kind::Enter, Kind::Down, Kind::Up, Kind::Click, Kind::Exit}) Send(alive.Get(), kind, data);
}

void EventSystem::SetOver(Pointer& pointer, GameObject* target, const PointerEventData& data) {
    GameObject* old = pointer.over.Get();
    // Moves within one control send nothing; otherwise the old target gets its exit before the new
    // one gets its enter.
    if (old == target) return;
    pointer.over = target;
    Send(old, Kind::Exit, data);
    Send(target, Kind::Enter, data);
}

EventSystem::Pointer* EventSystem::FindPointer(int fingerId) {
    for (auto& p : pointers_) {
        if (p.fingerId == fingerId) return &p;
    }
    return nullptr;
}

void EventSystem::Release(Pointer& pointer, Vec2 position, bool click) {
    const PointerEventData data{pointer.fingerId, position, pointer.pressPosition};
    GameObject* pressed = pointer.pressed.Get();
    // Found before the up is sent, so an up handler that moves or hides things cannot change
    // whether this counts as a click.
    GameObject* under = click ? FindTarget(position) : nullptr;
    Send(pressed, Kind::Up, data);
    // A click needs the finger to lift over the same object it went down on; sliding off and back
    // still clicks, and a press on empty space does not.
    if (pressed && under == pressed) Send(pressed, Kind::Click, data);
    SetOver(pointer, nullptr, data);
}

void EventSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    for (const PointerEvent& e : Input::pointerEvents()) {
        Pointer* p = FindPointer(e.fingerId);
        switch (e.type) {
            case PointerEvent::Type::Down: {
                if (p) Release(*p, e.position, false);  // a second down without an up: start over
                if (!p) p = &pointers_.emplace_back();
                p->fingerId = e.fingerId;
                p->pressPosition = e.position;
                const PointerEventData data{e.fingerId, e.position, e.position};
                GameObject* target = FindTarget(e.position);
                // Runs for a press on empty space too, where `target` is null and so differs from
                // the field's object.
                if (InputField* focused = InputField::Focused(); focused && focused->gameObject() != target) InputField::ClearFocus();
                // Enter goes before down, so a button already has the finger in its over list when
                // its down listeners run.
                SetOver(*p, target, data);
                p->pressed = target;
                Send(target, Kind::Down, data);
                break;
            }
            case PointerEvent::Type::Move:
                // Only `over` follows the finger; `pressed` stays on the object of the down. A
                // move without a tracked down is ignored.
                if (p) SetOver(*p, FindTarget(e.position), {e.fingerId, e.position, p->pressPosition});
                break;
            case PointerEvent::Type::Up:
                if (p) {
                    Release(*p, e.position, true);
                    // Handlers may have run anything; look the pointer up again before removing it.
                    std::erase_if(pointers_, [&](const Pointer& q) { return q.fingerId == e.fingerId; });
                }
                break;
        }
    }
    // A finger that vanished without an up (the input was reset) is released without a click.
    for (size_t i = 0; i < pointers_.size();) {
        const int finger = pointers_[i].fingerId;
        const auto& touches = Input::touches();
        if (std::any_of(touches.begin(), touches.end(), [finger](const Touch& t) { return t.fingerId == finger; })) {
            ++i;
            continue;
        }
        // Copied and erased before any handler runs, so the loop does not lean on an entry during
        // the calls. The index stays put because the next pointer has moved into this slot.
        // Without an event there is no current position, so the press position stands in.
        Pointer gone = pointers_[i];
        pointers_.erase(pointers_.begin() + static_cast<long>(i));
        Release(gone, gone.pressPosition, false);
    }
}

}  // namespace engine
