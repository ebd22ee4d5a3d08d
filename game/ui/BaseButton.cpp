/*
 * Turns pointer events into flags that callers poll, and dims the button from colours recorded in
 * Awake. Down and enter share Pressed, up and exit share Released. Clicks take a separate path,
 * through the engine Button's onClick.
 */
#include "game/ui/BaseButton.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/SoundManager.hpp"

namespace {
constexpr float UNSELECTED_ALPHA = 0.48f;

// "MainCanvas/Controls/ButtonFire": where a faulty button sits in its scene or view.
std::string PathOf(const engine::Transform& t) {
    std::string path = t.gameObject().name;
    for (const engine::Transform* up = t.parent(); up; up = up->parent())
        path = up->gameObject().name + "/" + path;
    return path;
}
}  // namespace

void BaseButton::Awake() {
    button = GetComponent<engine::Button>();
    // Without the interface button a press still raises the flags, but a click never reaches a
    // listener: the pad looks alive and does nothing.
    if (!button)
        engine::Log::Error("BaseButton: " + PathOf(transform()) + " has no Button; its clicks are lost");
    // The colours must be recorded before anything dims them. Only this object and its direct
    // children are covered, and a child with both a text and an image is tracked by its text.
    if (auto* image = GetComponent<engine::Image>()) {
        normalColorDic[&transform()] = image->color;
        images.push_back(image);
    }
    for (engine::Transform* child : transform().children()) {
        engine::GameObject& c = child->gameObject();
        if (auto* text = c.GetComponent<engine::Text>()) {
            normalColorDic[child] = text->color;
            texts.push_back(text);
        } else if (auto* image = c.GetComponent<engine::Image>()) {
            normalColorDic[child] = image->color;
            images.push_back(image);
        }
    }
}

bool BaseButton::Blocked() const {
    const engine::Button* b = button.Get();
    // A button without the engine Button counts as not blocked.
    return b && !b->interactable;
}

engine::Color BaseButton::GetNormalColor(const engine::Transform& t) const {
    auto it = normalColorDic.find(&t);
    return it == normalColorDic.end() ? engine::Color{1, 1, 1, 1} : it->second;
}

void BaseButton::SetAlphas(float alpha, bool relative) {
    auto apply = [&](engine::Graphic* g) {
        if (!g) return;
        engine::Color c = GetNormalColor(g->transform());
        // Starting from the recorded colour keeps repeated calls from adding up: an authored alpha
        // of 0.5 at ratio 0.8 gives 0.4 each time. With relative false, 0.8 replaces the authored
        // alpha.
        c.a = relative ? c.a * alpha : alpha;
        g->color = c;
    };
    for (auto& image : images) apply(image.Get());
    for (auto& text : texts) apply(text.Get());
}

void BaseButton::Pressed() {
    if (soundButton != ESound::NON) SoundManager::PlaySound(soundButton);
    if (Blocked()) return;
    SetAlphas(disableAlphaRatio, true);
    click = true;
    // Released leaves this flag set, so a tap shorter than a frame is still seen by the next
    // GetKeyDown. A new press, in contrast, drops a release not yet read.
    down = true;
    press = true;
    up = false;
}

void BaseButton::Released() {
    if (Blocked()) return;
    SetAlphas(1, true);
    click = false;
    up = true;
    press = false;
}

void BaseButton::OnPointerDown(const engine::PointerEventData&) {
    Pressed();
}
void BaseButton::OnPointerEnter(const engine::PointerEventData&) {
    Pressed();
}
void BaseButton::OnPointerUp(const engine::PointerEventData&) {
    Released();
}
void BaseButton::OnPointerExit(const engine::PointerEventData&) {
    Released();
}

bool BaseButton::GetKeyDown() {
    // Reading clears the flag, so with two pollers only the first sees the press; GetKeyPress can
    // be read freely.
    if (!down) return false;
    down = false;
    return true;
}

bool BaseButton::GetKeyUp() {
    if (!up) return false;
    up = false;
    return true;
}

void BaseButton::SetEnable(bool enable) {
    if (engine::Button* b = button.Get()) b->interactable = enable;
    SetAlphas(enable ? 1 : disableAlphaRatio, false);
}

void BaseButton::SetClickListener(std::function<void()> action) {
    engine::Button* b = button.Get();
    // The stored reference is empty until Awake has run, so the component is looked up here for a
    // view that binds earlier.
    if (!b) b = GetComponent<engine::Button>();
    if (!b) {
        engine::Log::Error("BaseButton: a click listener set on " + PathOf(transform()) +
                           ", which has no Button");
        return;
    }
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(action));
}

// Changes the look only; an unselected button can still be clicked.
void BaseButton::SetSelect(bool enable) {
    SetAlphas(enable ? 1 : UNSELECTED_ALPHA, false);
}
