/*
 * Moves a fireball from waypoint to waypoint with a chain of tweens, each one starting the next
 * when it completes. Start fixes the path, puts the fireball on the first point and waits a random
 * time before the first leg. Touching the hero during play hurts it, and a pause event halts or
 * resumes the current tween.
 */
#include "game/world/FireFly.hpp"

#include "engine/core/GameObject.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/framework/HandlerDeclarations.hpp"
#include "game/level/LevelHero.hpp"
#include "game/world/FixtureContact.hpp"

void FireFly::DeclareEventHandlers(HandlerDeclarations& declarations) {
    BaseBehaviour::DeclareEventHandlers(declarations);
    declarations.On(EventConst::GAME_PAUSE, this, &FireFly::EventGamePause);
}

void FireFly::Start() {
    BaseBehaviour::Start();
    normalScale = transform().localScale.XY();
    stepPositions_ = MoveSteps::Positions(moveSteps, waypoints, transform().position(), *gameObject());
    if (stepPositions_.empty()) return;
    transform().SetPosition(stepPositions_.front());
    moveStepDirect = 1;
    StartRoutine(StartAfterDelay());
}

engine::Routine FireFly::StartAfterDelay() {
    co_await engine::Wait(AppUtils::RandomFloat(0, MAX_START_DELAY));
    MoveToStep(0);
}

void FireFly::MoveToStep(int stepIndex) {
    const int last = static_cast<int>(stepPositions_.size()) - 1;
    // With three points the steps run 0, 1, 2, 1, 0: at 2 the direction becomes -1, at 0 it
    // becomes 1 again. Start goes on only with two points or more, so next stays in range.
    if (stepIndex >= last) moveStepDirect = -1;
    else if (stepIndex == 0) moveStepDirect = 1;
    const int next = stepIndex + moveStepDirect;
    // Weak, because the tween may complete after the fireball is gone.
    engine::Weak<FireFly> self = this;
    tween = MoveSteps::Move(transform(), stepPositions_, stepIndex, next, velocity.Length()).OnComplete([self, next] {
        if (FireFly* fireball = self.Get()) fireball->MoveToStep(next);
    });
    const bool goingUp = stepPositions_[static_cast<size_t>(next)].y > stepPositions_[static_cast<size_t>(stepIndex)].y;
    transform().localScale.x = normalScale.x;
    transform().localScale.y = goingUp ? normalScale.y : -normalScale.y;
}

void FireFly::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!FixtureContact::GamePlaying(*this)) return;
    if (LevelHero* hero = FixtureContact::Hero(other)) hero->HitByEnemy();
}

void FireFly::EventGamePause(GamePauseEvent& evt) {
    if (evt.pause) tween.Pause();
    else tween.Play();
}
