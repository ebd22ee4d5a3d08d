/*
 * Loops through a random wait and then builds, sizes, places and starts one bubble, until the
 * enemy dies or the template proves unusable.
 */
#include "game/enemy/EnemyBubbles.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Runtime.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/world/SwimBubble.hpp"

namespace EnemyBubbles {

engine::Routine Rise(Enemy& enemy, std::string bubblePath) {
    while (!enemy.died) {
        co_await engine::Wait(AppUtils::RandomFloat(0.3f, 0.9f));
        // The enemy may have died during the wait, and a dead one gives off no more bubbles.
        if (enemy.died) co_return;
        // A template that cannot be built stops the bubbles, said once.
        engine::GameObject* bubble =
            engine::PrefabLoader::Instantiate(bubblePath, enemy.transform().parent());
        if (!bubble) co_return;  // the loader has said why
        SwimBubble* swim = bubble->GetComponent<SwimBubble>();
        if (!swim) {
            engine::Log::Error("EnemyBubbles: the bubble template " + bubblePath + " has no SwimBubble");
            // The object already exists in the level and would stay there if it were not
            // destroyed.
            engine::Runtime::Current().Destroy(bubble);
            co_return;
        }
        const float s = AppUtils::RandomFloat(1, 1.5f);
        // Replaces the template's x and y scale; only z is kept.
        bubble->transform().localScale = {s, s, bubble->transform().localScale.z};
        bubble->transform().SetPosition(enemy.transform().position() +
                                        engine::Vec3{AppUtils::RandomFloat(-0.1f, 0.1f), 0, 0});
        swim->Run();
    }
}

}  // namespace EnemyBubbles
