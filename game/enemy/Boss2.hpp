#pragma once
#include <string>

#include "engine/core/Routine.hpp"
#include "engine/core/Weak.hpp"
#include "game/enemy/Boss.hpp"

// The shooting boss: a boss that, once woken, fires a shot the way it faces every
// timeBetweenFire seconds plus a 1 s firing pose.
class Boss2 : public Boss {
public:
    std::string bullet = "Prefabs/LevelObjects/Boss2Bullet";
    engine::Weak<engine::GameObject> bulletPos;
    float timeBetweenFire = 3;

    void Run() override;

    engine::Routine BossFire();
};
