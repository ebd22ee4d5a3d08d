/*
 * Keeps the fish at moveFrom until the hero is close enough in x, then hands its movement to an
 * endless tween sequence between the two ends. Awake supplies the ends from waypoints if needed,
 * Start places the fish, and Update watches for the hero until runFly is set. Being woken starts
 * just the bubbles, while death kills the sequence and leaves Update to step the death effect.
 */
#include "game/enemy/EnemyFlyCa.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "game/enemy/EnemyBubbles.hpp"
#include "game/enemy/EnemyRoute.hpp"
#include "game/enemy/EnemySession.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/framework/HandlerDeclarations.hpp"
#include "game/player/Player.hpp"

namespace {
constexpr double STAY_AT_END = 1;    // seconds at moveTo
constexpr double STAY_AT_START = 2;  // seconds back at moveFrom
}  // namespace

void EnemyFlyCa::Awake() {
    Enemy::Awake();
    // Given markers win: waypoints are used only if both ends are unset. Of a longer list the
    // first and last points count.
    if (!moveFrom && !moveTo && waypoints.size() >= 2) {
        auto markers = EnemyRoute::MakeMarkers(transform(), {waypoints.front(), waypoints.back()});
        moveFrom = markers[0];
        moveTo = markers[1];
    }
}

void EnemyFlyCa::DeclareEventHandlers(HandlerDeclarations& declarations) {
    Enemy::DeclareEventHandlers(declarations);
    declarations.On(EventConst::GAME_PAUSE, this, &EnemyFlyCa::EventGamePause);
}

void EnemyFlyCa::Start() {
    Enemy::Start();
    if (moveFrom && moveTo) {
        // The first leg is timed from moveFrom, so the fish has to begin there.
        transform().SetPosition(moveFrom->transform().position());
    } else {
        engine::Log::Error("EnemyFlyCa: " + gameObject()->name +
                           " needs moveFrom and moveTo; it never darts");
    }
}

void EnemyFlyCa::Walk() {
    WalkWith("EnemyFlyCaRun");
}

void EnemyFlyCa::Run() {
    if (died || running) return;
    Enemy::Run();
    StartRoutine(EnemyBubbles::Rise(*this, swimBubble));
}

// The dart waits for the hero, not for the fish to be woken.
void EnemyFlyCa::Update() {
    if (!InPlay()) return;
    if (runEffectDie) {
        // The bubble routine would otherwise go on while the dead fish falls.
        StopAllRoutines();
        StepDieEffect();
    } else if (!runFly && !died && HeroIsNear()) {
        Dart();
    }
}

bool EnemyFlyCa::HeroIsNear() const {
    const LevelHero* hero = EnemySession::Hero(*this);
    // Height plays no part. With distanceXToRun 3 a hero 2.9 units to either side starts the dart,
    // one exactly 3 away does not.
    return hero && std::abs(hero->HeroObject()->transform().position().x - transform().position().x) < distanceXToRun;
}

void EnemyFlyCa::Dart() {
    const engine::GameObject* from = moveFrom.Get();
    const engine::GameObject* to = moveTo.Get();
    if (!from || !to) return;
    // Set after the markers are found, so a missing end leaves the fish waiting; once set, Update
    // does not start a second sequence.
    runFly = true;
    const engine::Vec3 a = from->transform().position(), b = to->transform().position();
    // The length of walkVelocity is the speed: ends 10 units apart at {3, 4} give 10 / 5 = 2 s for
    // each leg.
    const double leg = engine::Vec3::Distance(a, b) / walkVelocity.Length();
    sequence = engine::Tween::Sequence(gameObject());
    sequence.Append(engine::Tween::Move(transform(), b, leg))
        .Append(engine::Tween::Move(transform(), b, STAY_AT_END))
        .Append(engine::Tween::Move(transform(), a, leg))
        .Append(engine::Tween::Move(transform(), a, STAY_AT_START))
        .SetLoops(engine::ENDLESS_LOOPS);
}

void EnemyFlyCa::PlayerJumpOnTop(Player& player) {
    if (!died) player.HitByEnemy();
}

bool EnemyFlyCa::EnemyDie(int directDie) {
    if (died) return false;
    // The loop must let go of the position before the death effect moves the fish.
    sequence.Kill();
    return Enemy::EnemyDie(directDie);
}

void EnemyFlyCa::EventGamePause(GamePauseEvent& event) {
    // The sequence moves the fish without Update, so the InPlay test there does not hold it during
    // a pause.
    EnemySession::FreezeTween(*this, event, sequence);
}
