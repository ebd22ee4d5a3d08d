#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The goal flag: the hero touching the pole brings the flag down and, from the height it
// touched, a bonus that ends the level in a win.
class Flag : public BaseBehaviour {
public:
    static constexpr float SLIDE_TIME = 1;  // seconds of the flag coming down
    static constexpr float BONUS_RISE = 2;  // the bonus text rises this far (local y) ...
    static constexpr float BONUS_TIME = 2;  // ... over this many seconds, then hides

    // The flag that slides down the pole.
    engine::Weak<engine::GameObject> waving;
    // Height marks on the pole, from the top down (at most four).
    std::vector<engine::Weak<engine::GameObject>> steps;
    // Where the flag ends, at the foot of the pole.
    engine::Weak<engine::GameObject> bottomFlag;
    // The bonus text, on an object of its own (it is hidden by switching that object off).
    engine::Weak<engine::Text> textBonus;
    // The bonus of each height mark, top first.
    std::vector<std::int32_t> scores{2000, 1500, 1000, 500};

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // The bonus for a hero touching the pole at world height `heroY`: the score of the first
    // mark below it; none when it is below every mark.
    std::optional<std::int32_t> BonusAt(float heroY) const;

private:
    void SlideDown();
    void ShowBonus(std::int32_t bonus);
};
