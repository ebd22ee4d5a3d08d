/*
 * Holds one process-wide input state that the feeding calls change and the getters read. A frame
 * starts with BeginFrame, which clears the last frame's edges and events; the presses, releases
 * and touches fed after it then stay readable until the next BeginFrame. Feeding before BeginFrame
 * would lose those edges.
 */
#include "engine/input/Input.hpp"

#include <algorithm>

namespace engine {
namespace {
bool gKeyChanged = false;
bool gLastInputWasTouch = true;
}

std::array<Input::KeyState, static_cast<size_t>(Key::Count)>& Input::Keys() {
    static std::array<KeyState, static_cast<size_t>(Key::Count)> keys{};
    return keys;
}

std::vector<Touch>& Input::Touches() {
    static std::vector<Touch> touches;
    return touches;
}

bool Input::GetKey(Key key) { return Keys()[static_cast<size_t>(key)].held; }
bool Input::GetKeyDown(Key key) { return Keys()[static_cast<size_t>(key)].down; }
bool Input::GetKeyUp(Key key) { return Keys()[static_cast<size_t>(key)].up; }
int Input::touchCount() { return static_cast<int>(Touches().size()); }
Touch Input::GetTouch(int index) {
    auto& t = Touches();
    // An index out of range gives a default Touch, whose phase is Began, so check touchCount
    // first.
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}
const std::vector<Touch>& Input::touches() { return Touches(); }
std::vector<PointerEvent>& Input::Events() {
    static std::vector<PointerEvent> events;
    return events;
}
const std::vector<PointerEvent>& Input::pointerEvents() { return Events(); }
bool Input::anyKeyThisFrame() { return gKeyChanged; }
bool Input::lastInputWasTouch() { return gLastInputWasTouch; }

void Input::BeginFrame() {
    for (auto& k : Keys()) k.down = k.up = false;
    gKeyChanged = false;
    Events().clear();
    auto& touches = Touches();
    // An ended touch stays listed for the rest of its frame so that readers can see the Ended
    // phase, and is dropped here.
    std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches) {
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
    }
}

void Input::PressKey(Key key) {
    auto& k = Keys()[static_cast<size_t>(key)];
    // A repeated press of a held key raises no new edge. A press and release within one frame
    // leave both down and up set, with held false.
    if (!k.held) k.down = true;
    k.held = true;
    gKeyChanged = true;
    gLastInputWasTouch = false;
}

void Input::ReleaseKey(Key key) {
    auto& k = Keys()[static_cast<size_t>(key)];
    if (k.held) k.up = true;
    k.held = false;
    gKeyChanged = true;
}

void Input::TouchDown(int fingerId, Vec2 position) {
    gLastInputWasTouch = true;
    Events().push_back({PointerEvent::Type::Down, fingerId, position});
    auto& touches = Touches();
    // A finger that lifts and lands again within one frame reuses its entry, so an id is listed
    // once.
    for (auto& t : touches) {
        if (t.fingerId == fingerId) {
            t.position = position;
            t.phase = TouchPhase::Began;
            return;
        }
    }
    touches.push_back({fingerId, position, TouchPhase::Began});
}

void Input::TouchMove(int fingerId, Vec2 position) {
    Events().push_back({PointerEvent::Type::Move, fingerId, position});
    for (auto& t : Touches()) {
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) {
            t.position = position;
            // A touch that began this frame stays Began even if it moves, so readers do not miss
            // its start; only the position follows.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        }
    }
}

void Input::TouchUp(int fingerId, Vec2 position) {
    Events().push_back({PointerEvent::Type::Up, fingerId, position});
    // The entry is only marked, not erased; BeginFrame removes it. An unknown finger leaves just
    // the event.
    for (auto& t : Touches()) {
        if (t.fingerId == fingerId) {
            t.position = position;
            t.phase = TouchPhase::Ended;
        }
    }
}

void Input::ConsumeKeyDowns() {
    // Held and up stay as they are, so GetKey still answers true for a key being held.
    for (auto& k : Keys()) k.down = false;
}

void Input::Reset() {
    Keys() = {};
    Touches().clear();
    Events().clear();
    gKeyChanged = false;
    gLastInputWasTouch = true;
}

}  // namespace engine
