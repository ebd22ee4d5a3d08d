#pragma once
#include <array>

#include "engine/core/Math.hpp"
#include "engine/core/Weak.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "game/framework/BaseBehaviour.hpp"

namespace engine {
class Image;
}

// A four-way direction pad that follows where the finger points and highlights that direction.
class MoveControl : public BaseBehaviour, public engine::PointerHandler {
public:
    enum class MoveDirect { NON = 0, RIGHT = 1, LEFT = 2, UP = 3, DOWN = 4 };

    std::array<engine::Weak<engine::Image>, 4> directImgs;
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color pressColor{1, 1, 1, 0.5f};
    MoveDirect currentDirect = MoveDirect::NON;
    bool isGetClick = false;

    void Update() override;
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    // True once for each new direction entered, while it is the current one.
    bool GetClick(MoveDirect direct);
    bool GetPress(MoveDirect direct) const { return direct == currentDirect; }
    // The direction of the first touch from the pad's centre (right of it reads as LEFT).
    MoveDirect GetDirect() const;
    void DisplaySprite(MoveDirect direct);
    // The direction the offset (touch minus pad centre) points to.
    static MoveDirect DirectOf(float dx, float dy);
};
