/*
 * Stateless lookups that fall back instead of failing: without a session there is no hero, and
 * without a camera the world y stands in for the screen y.
 */
#include "game/enemy/EnemySession.hpp"

#include "engine/core/Tween.hpp"
#include "engine/render/Camera.hpp"
#include "game/enemy/Enemy.hpp"

namespace EnemySession {

LevelHero* Hero(const Enemy& enemy) {
    const LevelSession* session = enemy.Session();
    return session ? session->Hero() : nullptr;
}

// The IsPlaying checks make a repeated pause or resume event harmless: the tween is touched only
// when its state has to change.
void FreezeTween(const Enemy& enemy, const GamePauseEvent& event, engine::Tween& tween) {
    if (enemy.IsPausing(event) && tween.IsPlaying())
        tween.Pause();
    else if (enemy.IsResuming(event) && !tween.IsPlaying())
        tween.Play();
}

float ScreenY(engine::Vec3 world) {
    const engine::Camera* camera = engine::Camera::main();
    return camera ? camera->WorldToScreenPoint(world).y : world.y;
}

}  // namespace EnemySession
