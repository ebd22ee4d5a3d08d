#pragma once
#include <cstdint>

#include "engine/core/Tween.hpp"
#include "engine/core/Weak.hpp"
#include "game/world/BaseBrick.hpp"

namespace engine {
class GameObject;
}

// The coin brick: gives one coin per strike while coins remain.
class BrickCoin : public BaseBrick {
public:
    std::int32_t numCoin = 1;
    engine::Weak<engine::GameObject> normalBlock, disableBlock;
    engine::Weak<engine::GameObject> coinUpTemplate;

    void Start() override;
    void HandlerPlayerHeadCollision(Player& player) override;
};
