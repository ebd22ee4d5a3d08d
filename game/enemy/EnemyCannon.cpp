/*
 * Fires balls on a timer while the hero is in the stretch between two markers. Awake makes the
 * markers from the waypoints if needed, Start takes the direction from the placed scale, and
 * Update starts or stops the Fire routine as the hero enters or leaves. The firing flag keeps
 * Update from starting the routine again on every frame.
 */
#include "game/enemy/EnemyCannon.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/render/Animator.hpp"
#include "game/enemy/CannonBullet.hpp"
#include "game/enemy/EnemyRoute.hpp"
#include "game/enemy/EnemySession.hpp"
#include "game/player/Player.hpp"

namespace {
constexpr double FIRE_INTERVAL = 3;  // seconds
}

void EnemyCannon::Awake() {
    Enemy::Awake();
    // The points are used only when both markers are missing; with x = 4, 9 and 15 the stretch
    // runs from 4 to 15.
    if (!startFirePos && !endFirePos && waypoints.size() >= 2) {
        auto markers = EnemyRoute::MakeMarkers(transform(), {waypoints.front(), waypoints.back()});
        startFirePos = markers[0];
        endFirePos = markers[1];
    }
}

// It fires the way it was placed, and binds no events.
void EnemyCannon::Start() {
    animator = GetComponentInChildren<engine::Animator>();
    normalScale = transform().localScale.XY();
    // Enemy::Start is not called, as it would turn every cannon to the left.
    direct = transform().localScale.x > 0 ? 1 : -1;
    Walk();
    if (!startFirePos || !endFirePos || !firePos) {
        engine::Log::Error("EnemyCannon: " + gameObject()->name +
                           " needs firePos, startFirePos and endFirePos; it never fires");
    }
}

void EnemyCannon::Walk() {}

// Watches its stretch in every state, so leaving and coming back restarts the wait.
void EnemyCannon::Update() {
    const LevelHero* hero = EnemySession::Hero(*this);
    if (!hero) return;
    if (HeroInStretch(*hero)) {
        if (!firing) {
            firing = true;
            StopAllRoutines();
            StartRoutine(Fire());
        }
    } else if (firing) {
        firing = false;
        // Drops the wait in progress, so a hero who comes back gets the full 3 s again.
        StopAllRoutines();
    }
}

bool EnemyCannon::HeroInStretch(const LevelHero& hero) const {
    const engine::GameObject* start = startFirePos.Get();
    const engine::GameObject* end = endFirePos.Get();
    if (!start || !end) return false;
    const float x = hero.HeroObject()->transform().position().x;
    // The start marker must lie left of the end marker, or no x passes.
    return start->transform().position().x < x && x < end->transform().position().x;
}

engine::Routine EnemyCannon::Fire() {
    do {
        co_await engine::Wait(FIRE_INTERVAL);
        const engine::GameObject* muzzle = firePos.Get();
        // In a do-while, continue goes to the condition, so a shot skipped out of play costs
        // another interval but does not end the routine.
        if (died || !muzzle || !InPlay()) continue;
        PlayState("CannonFire");
        engine::GameObject* ball = engine::PrefabLoader::Instantiate(bullet, transform().parent());
        if (!ball) continue;  // the loader has said why
        ball->transform().SetPosition(muzzle->transform().position());
        if (auto* cannonBullet = ball->GetComponent<CannonBullet>()) cannonBullet->Fire(direct);
    } while (!died && firing);
}

// Nothing touches the cannon.
void EnemyCannon::OnTriggerEnter2D(engine::Collider2D&) {}
void EnemyCannon::PlayerCollision(Player&) {}
void EnemyCannon::PlayerJumpOnTop(Player&) {}
void EnemyCannon::EnemyHitBullet(int) {}
bool EnemyCannon::EnemyDie(int) {
    // Tells the caller that nothing was killed.
    return false;
}
void EnemyCannon::ChangeDirect(EnemyChangeDirect*) {}
