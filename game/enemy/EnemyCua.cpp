#include "game/enemy/EnemyCua.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Runtime.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/player/Player.hpp"
#include "game/session/GameManager.hpp"
#include "game/session/GameScene.hpp"
#include "game/world/SwimBubble.hpp"

namespace {
// Seconds between two bubbles, their size and their spread about the crab's middle (units).
constexpr float BUBBLE_GAP_MIN = 0.3f;
constexpr float BUBBLE_GAP_MAX = 0.9f;
constexpr float BUBBLE_SCALE_MIN = 1;
constexpr float BUBBLE_SCALE_MAX = 1.5f;
constexpr float BUBBLE_SPREAD = 0.1f;
}  // namespace

void EnemyCua::Walk() {
    if (died) return;
    WalkWith("EnemyCuaRun");
    StopRoutine(bubbles);
    bubbles = StartRoutine(Bubbles());
}

void EnemyCua::PlayerJumpOnTop(Player& player) {
    if (!died) player.HitByEnemy();
}

void EnemyCua::Move() {
    if (const GameScene* game = GameManager::game.Get()) MoveUnder(game->gravitySea);
}

engine::Routine EnemyCua::Bubbles() {
    while (!died) {
        co_await engine::Wait(AppUtils::RandomFloat(BUBBLE_GAP_MIN, BUBBLE_GAP_MAX));
        // A template that cannot be built stops the bubbles: it was logged once.
        if (died || !MakeBubble()) co_return;
    }
}

bool EnemyCua::MakeBubble() {
    engine::GameObject* made = engine::PrefabLoader::Instantiate(swimBubble, transform().parent());
    if (!made) return false;  // the loader has said why
    auto* bubble = made->GetComponent<SwimBubble>();
    if (!bubble) {
        engine::Log::Error("EnemyCua: the bubble template " + swimBubble + " has no SwimBubble");
        engine::Runtime::Current().Destroy(made);
        return false;
    }
    const float size = AppUtils::RandomFloat(BUBBLE_SCALE_MIN, BUBBLE_SCALE_MAX);
    made->transform().localScale = {size, size, 1};
    made->transform().localPosition =
        transform().localPosition + engine::Vec3{AppUtils::RandomFloat(-BUBBLE_SPREAD, BUBBLE_SPREAD), 0, 0};
    bubble->Run();
    return true;
}
