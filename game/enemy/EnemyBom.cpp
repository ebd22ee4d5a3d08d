/*
 * Replaces the base walk with a looping tween that lifts the bomb and lowers it again. Walk builds
 * the tween, FallAsleep lets it sleep until something comes near, and EnemyDie plays an explosion
 * instead of the flip and fall. The tween runs outside Update, so the pause event has to stop and
 * restart it.
 */
#include "game/enemy/EnemyBom.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/framework/EventConst.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/framework/HandlerDeclarations.hpp"
#include "game/player/Player.hpp"

void EnemyBom::DeclareEventHandlers(HandlerDeclarations& declarations) {
    Enemy::DeclareEventHandlers(declarations);
    declarations.On(EventConst::GAME_PAUSE, this, &EnemyBom::EventGamePause);
}

// The float tween is all its motion: the walking step of the base must not run.
void EnemyBom::Update() {}

void EnemyBom::Walk() {
    if (died) return;
    PlayState("EnemyBomIdle");
    currentVelocity = {};
    engine::Transform& t = transform();
    const engine::Vec3 place = t.position();
    // The old tween must end first, or two would drive the same transform. The present position
    // becomes the low point: from y = 3 it rises to 3.5 and returns, 1.3 s a loop.
    sequence.Kill();
    sequence = engine::Tween::Sequence(gameObject())
                   .Append(engine::Tween::Move(t, {place.x, place.y + FLOAT_HEIGHT, place.z}, RISE_TIME))
                   .Append(engine::Tween::Move(t, place, SINK_TIME))
                   .SetLoops(engine::ENDLESS_LOOPS);
    sequence.Play();
}

void EnemyBom::FallAsleep() {
    Enemy::FallAsleep();
    engine::BoxCollider2D* box = GetCollider2D();
    engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
    if (!box || !world || !sequence.IsActive()) return;
    engine::Bounds reach = box->bounds();
    // Stretches the box over the whole float: one from y = 0 to 1 becomes one from 0 to 1.5.
    reach.center.y += FLOAT_HEIGHT / 2;
    reach.size.y += FLOAT_HEIGHT;
    sequence.Sleep();
    // Of what it touches, only other enemies make it do anything (it turns).
    world->SetDormant(*box, reach, [this] { sequence.Wake(); },
                      [](const engine::Collider2D& other) { return other.gameObject()->tag == "Enemy"; });
}

bool EnemyBom::EnemyDie(int) {
    if (died) return false;
    died = true;
    RestBody(false);  // it explodes where its float has got to
    SwitchOffBody();
    PlayState("EnemyBomExplosion");
    KillOneEnemy();
    return true;
}

void EnemyBom::PlayerCollision(Player& player) {
    if (died) return;
    // The side of the touch is not asked, so landing on the bomb sets it off too.
    if (!player.isStar) player.HitByEnemy();
    EnemyDie(1);
}

void EnemyBom::EventGamePause(GamePauseEvent& evt) {
    if (IsPausing(evt)) {
        if (sequence.IsPlaying()) sequence.Pause();
    } else if (IsResuming(evt)) {
        if (!sequence.IsPlaying()) sequence.Play();
    }
}
