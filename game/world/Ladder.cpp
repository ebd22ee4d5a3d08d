/*
 * Drives a platform's surface in a way chosen by ladderType. Waypoint types run on a chain of
 * tweens: MoveToStep starts a leg, and its completion calls MoveToStep again. Falling and seesaw
 * types are instead stepped by Update, which waits until running is set, as PlayerIn does. The
 * surface component calls PlayerIn and PlayerOut as the hero steps on and off, and player holds
 * the current rider. A pause event halts the tween, while the stepped types stop through the
 * in-play check.
 */
#include "game/world/Ladder.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/framework/HandlerDeclarations.hpp"
#include "game/world/FixtureContact.hpp"
#include "game/world/LadderOb.hpp"

void Ladder::DeclareEventHandlers(HandlerDeclarations& declarations) {
    BaseBehaviour::DeclareEventHandlers(declarations);
    declarations.On(EventConst::GAME_PAUSE, this, &Ladder::EventGamePause);
}

engine::Transform* Ladder::Surface() const {
    LadderOb* surface = ladderOb.Get();
    return surface ? &surface->transform() : nullptr;
}

bool Ladder::ChangeParent() const {
    return ladderType == LadderType::MOVE_STEP || ladderType == LadderType::MOVE_STEP_LOOP ||
           ladderType == LadderType::FALL;
}

void Ladder::Start() {
    BaseBehaviour::Start();
    engine::Transform* surface = Surface();
    if (!surface) {
        engine::Log::Error("Ladder " + gameObject()->name + ": no ladderOb surface; the platform does nothing");
        return;
    }
    switch (ladderType) {
        case LadderType::MOVE_STEP:
        case LadderType::MOVE_STEP_LOOP: {
            if (moveStepDirect != 1 && moveStepDirect != -1) {
                engine::Log::Error("Ladder " + gameObject()->name + ": moveStepDirect must be 1 or -1, not " +
                                   std::to_string(moveStepDirect) + "; 1 is used");
                moveStepDirect = 1;
            }
            stepPositions_ = MoveSteps::Positions(moveSteps, waypoints, transform().position(), *gameObject());
            if (stepPositions_.empty()) return;
            running = true;
            // A back-and-forth platform with direction -1 starts at the last point; a loop starts
            // at point 0 in either direction.
            const bool fromLast = ladderType == LadderType::MOVE_STEP && moveStepDirect == -1;
            const int first = fromLast ? static_cast<int>(stepPositions_.size()) - 1 : 0;
            surface->SetPosition(stepPositions_[static_cast<size_t>(first)]);
            MoveToStep(first);
            return;
        }
        case LadderType::FALL:
            // Only the vertical part is kept, with its sign turned: the default (2, 2, 0) becomes
            // (0, -2, 0).
            velocity = {0, -velocity.y, 0};
            return;
        case LadderType::SEESAW:
        case LadderType::NON:
            return;
    }
}

void Ladder::MoveToStep(int stepIndex) {
    engine::Transform* surface = Surface();
    if (!surface) return;
    const int last = static_cast<int>(stepPositions_.size()) - 1;
    int next = 0;
    if (ladderType == LadderType::MOVE_STEP) {
        next = stepIndex + moveStepDirect;
        // The direction flips while the leg to an end point is being set up, ready for the one
        // after it. With three points: 0 to 1, 1 to 2 (now -1), 2 to 1, 1 to 0 (now 1).
        if (next == last) moveStepDirect = -1;
        if (next == 0) moveStepDirect = 1;
    } else if (ladderType == LadderType::MOVE_STEP_LOOP) {
        next = stepIndex + moveStepDirect;
        // With three points, 2 is followed by 0 when the direction is 1, and 0 by 2 when it is -1.
        if (next > last) next = 0;
        if (next < 0) next = last;
    }
    engine::Weak<Ladder> self = this;
    tween = MoveSteps::Move(*surface, stepPositions_, stepIndex, next, velocity.Length()).OnComplete([self, next] {
        if (Ladder* platform = self.Get()) platform->MoveToStep(next);
    });
}

void Ladder::PlayerIn(LevelHero& hero) {
    // This releases a falling platform; PlayerOut leaves it set, so the fall goes on after the
    // hero steps off.
    running = true;
    player = &hero;
    if (const engine::Transform* surface = Surface()) playerInLeft = hero.HeroObject()->transform().position().x < surface->position().x;
}

void Ladder::PlayerOut() { player.Reset(); }

engine::Vec3 Ladder::GetScreenPos() const {
    const engine::Camera* camera = engine::Camera::main();
    return camera ? camera->WorldToScreenPoint(transform().position()) : engine::Vec3{};
}

void Ladder::Update() {
    if (!running || !session_.InPlay(*this)) return;
    engine::Transform* surface = Surface();
    if (!surface) return;
    if (ladderType == LadderType::SEESAW) Tilt(*surface);
    if (ladderType == LadderType::FALL) Fall(*surface);
}

void Ladder::Tilt(engine::Transform& surface) {
    const LevelHero* hero = player.Get();
    if (!hero || !hero->IsInLadder()) return;
    const float turn = seesawRotaionSpeed * engine::Time::deltaTime();
    engine::GameObject* picture = board.Get();
    engine::Transform& tilted = picture ? picture->transform() : surface;
    // At 60 degrees per second, a frame of 0.02 s turns it by 1.2 degrees, the sign depending on
    // the hero's side.
    tilted.localRotation += playerInLeft ? turn : -turn;
    playerInLeft = hero->HeroObject()->transform().position().x < surface.position().x;
}

void Ladder::Fall(engine::Transform& surface) {
    const float dt = engine::Time::deltaTime();
    velocity.y += session_.Get(*this)->Gravity() / 6 * dt;
    // Caps the speed of the fall: with the default limit, -10.3 becomes -10.
    if (velocity.y < minVelocity.y) velocity.y = minVelocity.y;
    surface.SetPosition(surface.position() + velocity * dt);
    // The platform is kept while its screen y is 0 or more. Without a main camera GetScreenPos
    // returns zero, so this check keeps it.
    if (GetScreenPos().y >= 0) return;
    // A hero still riding it would go with it: it is set down first and falls on its own.
    if (LevelHero* hero = player.Get()) {
        hero->InLadder(false, &surface.gameObject(), ChangeParent());
        PlayerOut();
    }
    engine::Runtime::Current().Destroy(gameObject());
}

void Ladder::EventGamePause(GamePauseEvent& evt) {
    if (evt.pause) tween.Pause();
    else tween.Play();
}
