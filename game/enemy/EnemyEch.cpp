/*
 * Drives the frog by its own Update instead of the shared walking step. While it runs, gravity
 * builds up in currentVelocity; touching the ground clears that speed and starts JumpTimer, which
 * later writes the speed of the hop for Update to carry out. The flag waitingForJump links the
 * two.
 */
#include "game/enemy/EnemyEch.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/CharacterController2D.hpp"
#include "engine/render/Animator.hpp"

namespace {
constexpr std::string_view IDLE_STATE = "EchIdle";
}  // namespace

void EnemyEch::Start() {
    // Keeps the facing it was placed with, and sits: no Walk.
    BaseSprite::Start();
    animator = GetComponentInChildren<engine::Animator>();
    normalScale = transform().localScale.XY();
    // This sign is the facing; JumpTimer negates it to get the side of the hop.
    direct = transform().localScale.x > 0 ? 1 : -1;
    PlayState(IDLE_STATE);
}

void EnemyEch::Update() {
    const LevelSession* session = Session();
    if (!session || !session->InPlay()) return;
    if (!died && running) {
        const float dt = engine::Time::deltaTime();
        currentVelocity.y += session->Gravity() * dt;
        const engine::CharacterController2D* mover = character.Get();
        if (mover && mover->isGrounded()) {
            currentVelocity = {};
            if (jumping) {
                jumping = false;
                PlayState(IDLE_STATE);
            }
            // The ground test holds on each frame the frog sits, so without this flag every such
            // frame would start another timer.
            if (!waitingForJump) {
                waitingForJump = true;
                StartRoutine(JumpTimer());
            }
        }
        MoveBy(currentVelocity * dt);
        if (GetScreenPos().y < 0) EnemyDieByOutScreen();
    }
    // Stands outside the block above because that block is skipped once the frog has died.
    if (runEffectDie) StepDieEffect();
}

void EnemyEch::Run() {
    if (died || running) return;
    Enemy::Run();
    currentVelocity = {};
}

void EnemyEch::PlayerJumpOnTop(Player&) {
    SquashDie("EchDie");
}

engine::Routine EnemyEch::JumpTimer() {
    co_await engine::Wait(JUMP_WAIT);
    // The frog may have died or stopped running during the wait.
    if (!running || died || !waitingForJump) co_return;
    // With maxNumJump 2 the frog hops twice, turns, hops twice and turns again.
    if (numJump == maxNumJump) {
        numJump = 0;
        ChangeDirect(nullptr);
        co_await engine::Wait(TURN_WAIT);
        // Killed while turning: a hop would change its fall or its squashed picture.
        if (died) co_return;
    }
    waitingForJump = false;
    PlayState("EchJump");
    jumping = true;
    ++numJump;
    // With direct 1 and jumpVelocity {10, 10} the frog leaves at {-10, 10}.
    currentVelocity = {jumpVelocity.x * static_cast<float>(-direct), jumpVelocity.y, 0};
}
