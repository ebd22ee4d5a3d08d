#pragma once
#include <cstdint>

#include "engine/core/Math.hpp"
#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"
#include "game/level/LevelSession.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// A checkpoint post, tagged "MileStone": when the hero passes it, it snapshots the session's
// counters for a revive there.
class MileStone : public BaseBehaviour {
public:
    using MileStoneValue = ::MileStoneValue;

    std::int32_t id = 0;
    engine::Weak<engine::GameObject> passSprite;
    engine::Weak<engine::Text> textContent;
    float currentGameTime = 0;
    std::int32_t currentGameCoin = 0;
    std::int32_t currentGameScore = 0;
    std::int32_t numKilledEnemy = 0;
    std::int32_t numKilledStarEnemy = 0;
    std::int32_t numCollectedCoin = 0;
    std::int32_t numBreakedBrick = 0;
    bool playerPass = false;
    engine::Vec2 normalScale{1, 1};

    void Start() override;
    void Update() override;
    MileStoneValue GetMileStoneValue() const;

private:
    SessionLink session_;
};
