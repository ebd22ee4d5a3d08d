#include "game/enemy/EnemyBubbles.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/world/SwimBubble.hpp"

namespace EnemyBubbles {

engine::Routine Rise(Enemy& enemy, std::string bubblePath) {
    while (!enemy.died) {
        co_await engine::Wait(AppUtils::RandomFloat(0.3f, 0.9f));
        if (enemy.died) co_return;
        engine::GameObject* bubble = engine::PrefabLoader::Instantiate(bubblePath, enemy.transform().parent());
        if (!bubble) co_return;  // the loader has said why, once
        const float s = AppUtils::RandomFloat(1, 1.5f);
        bubble->transform().localScale = {s, s, bubble->transform().localScale.z};
        bubble->transform().SetPosition(enemy.transform().position() + engine::Vec3{AppUtils::RandomFloat(-0.1f, 0.1f), 0, 0});
        if (auto* swim = bubble->GetComponent<SwimBubble>()) swim->Run();
    }
}

}  // namespace EnemyBubbles
