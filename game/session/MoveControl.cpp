/*
 * Turns a held pointer into one of four directions. A press or a slide into another direction
 * updates currentDirect, arms isGetClick and recolours the pad; GetClick then consumes that flag.
 */
#include "game/session/MoveControl.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"

// The two diagonals split the pad, and ties go to the vertical direction: (3, 1) gives LEFT, (1,
// 1) UP and (1, -1) DOWN. The exact centre gives DOWN.
MoveControl::MoveDirect MoveControl::DirectOf(float dx, float dy) {
    if (dx > 0 && dy > 0) return dx > dy ? MoveDirect::LEFT : MoveDirect::UP;
    if (dx > 0) return dx > -dy ? MoveDirect::LEFT : MoveDirect::DOWN;
    if (dy > 0) return dy >= -dx ? MoveDirect::UP : MoveDirect::RIGHT;
    return dx >= dy ? MoveDirect::DOWN : MoveDirect::RIGHT;
}

MoveControl::MoveDirect MoveControl::GetDirect() const {
    const engine::Vec3 d = GetTouchPos() - transform().position();
    return DirectOf(d.x, d.y);
}

bool MoveControl::GetClick(MoveDirect direct) {
    if (direct != currentDirect || !isGetClick) return false;
    isGetClick = false;
    return true;
}

void MoveControl::DisplaySprite(MoveDirect direct) {
    const int value = static_cast<int>(direct);
    if (value < 0 || value > 4) return;
    int highlighted = -1;
    // The pictures are ordered right, up, left, down, unlike the enum's numbers, so a cast cannot
    // replace this switch. NON keeps -1, which returns them all to normalColor.
    switch (direct) {
        case MoveDirect::RIGHT: highlighted = 0; break;
        case MoveDirect::UP: highlighted = 1; break;
        case MoveDirect::LEFT: highlighted = 2; break;
        case MoveDirect::DOWN: highlighted = 3; break;
        case MoveDirect::NON: break;
    }
    for (int i = 0; i < 4; ++i) {
        if (engine::Image* image = directImgs[static_cast<size_t>(i)].Get()) {
            image->color = i == highlighted ? pressColor : normalColor;
        }
    }
}

void MoveControl::OnPointerDown(const engine::PointerEventData&) {
    // While a direction is held, a further pointer press is ignored.
    if (currentDirect != MoveDirect::NON) return;
    currentDirect = GetDirect();
    isGetClick = true;
    DisplaySprite(currentDirect);
}

void MoveControl::OnPointerUp(const engine::PointerEventData&) {
    // A direction's click that was not read before this is lost, as GetClick compares with
    // currentDirect.
    currentDirect = MoveDirect::NON;
    DisplaySprite(MoveDirect::NON);
}

void MoveControl::Update() {
    if (currentDirect == MoveDirect::NON) return;
    const MoveDirect now = GetDirect();
    if (now == currentDirect) return;
    currentDirect = now;
    isGetClick = true;
    DisplaySprite(now);
}
