/*
 * Carries an enemy from its first frame to its removal. Start faces it left, sets its walking
 * velocity and lets it fall asleep; Run wakes it and its followers, and from then on Update moves
 * it while the level is in play. Contacts come in as separate calls that turn it, hurt the hero or
 * kill it. Each way of dying sets died before it calls KillOneEnemy, which wakes the enemy and
 * reports the kill, so one enemy is counted once.
 */
#include "game/enemy/Enemy.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/CharacterController2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/world/EnemyChangeDirect.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/player/Player.hpp"
#include "game/world/BaseBrick.hpp"

namespace {
// The walking state of the base kind.
constexpr std::string_view WALK_STATE = "NamRun";
}  // namespace

void Enemy::Awake() {
    BaseSprite::Awake();
    character = GetComponent<engine::CharacterController2D>();
}

void Enemy::Start() {
    BaseSprite::Start();
    // The animator, normalScale and direct must be set before ApplyFacing and Walk, which read
    // them.
    animator = GetComponentInChildren<engine::Animator>();
    normalScale = transform().localScale.XY();
    direct = -1;
    ApplyFacing();
    Walk();
    if (!running && !died) FallAsleep();
}

void Enemy::FallAsleep() {
    // Until the camera wakes it, nobody sees it: its animation starts when it runs, and a kind
    // whose step does nothing before then is left out of the frame's passes too.
    if (auto* anim = animator.Get()) anim->Sleep();
    if (!ActsBeforeWoken()) SetAsleep(true);
    // The body rests only if the enemy really sleeps, so a kind that acts early keeps a live body.
    if (asleep() && StandsStillAsleep()) RestBody(true);
}

void Enemy::Update() {
    if (!InPlay()) return;
    if (!died && running) {
        Move();
        if (GetScreenPos().y < 0) EnemyDieByOutScreen();
    }
    // A separate test, since died shuts off the branch above: EnemyDie sets this flag and
    // StepDieEffect then moves the body.
    if (runEffectDie) StepDieEffect();
}

void Enemy::OnTriggerEnter2D(engine::Collider2D& other) {
    ReactToEnemy(other);
}

void Enemy::Run() {
    if (died || running) return;
    // Set before the followers are called, so a list that leads back here stops at the guard above
    // instead of recursing forever.
    running = true;
    SetAsleep(false);
    RestBody(false);
    if (auto* anim = animator.Get()) anim->Wake();
    // A follower already running ends the chain there: its own Run returns at once.
    for (const engine::Weak<Enemy>& follower : followEnemyList) {
        Enemy* enemy = follower.Get();
        if (enemy && !enemy->died) enemy->Run();
    }
}

void Enemy::Pause() {
    running = false;
}

void Enemy::Walk() {
    WalkWith(WALK_STATE);
}

void Enemy::PlayerJumpOnTop(Player&) {}

void Enemy::EnemyDieByOutScreen() {
    if (died) return;
    died = true;
    if (auto* box = GetCollider2D()) box->SetEnabled(false);
    Remove();
    KillOneEnemy();
}

void Enemy::EnemyHitBullet(int directDie) {
    EnemyDie(directDie);
}

// Returns true only for the call that kills. With directDie -1 the throw is {-5, 10, 0}, up and to
// the left; the fall runs in Update, so a sleeping enemy has to be woken by KillOneEnemy.
bool Enemy::EnemyDie(int directDie) {
    if (died) return false;
    died = true;
    SwitchOffBody();
    runEffectDie = true;
    engine::Vec3& scale = transform().localScale;
    scale.y = -scale.y;
    currentVelocity = {DIE_THROW_X * static_cast<float>(directDie), DIE_THROW_Y, 0};
    KillOneEnemy();
    return true;
}

void Enemy::ChangeDirect(EnemyChangeDirect* changeDirect) {
    if (died) return;
    // A marker's request counts only if Approaching agrees for this place and direction; nullptr
    // skips that test.
    if (changeDirect && !changeDirect->Approaching(transform().position().x, direct)) return;
    direct = -direct;
    currentVelocity.x = -currentVelocity.x;
    ApplyFacing();
}

void Enemy::CollisionBrick(BaseBrick& brick) {
    if (died) return;
    engine::BoxCollider2D* brickBox = brick.GetCollider2D();
    engine::BoxCollider2D* box = GetCollider2D();
    if (!brickBox || !box) return;
    const engine::Bounds b = brickBox->bounds();
    // For a brick 1 wide centred at x = 10, reach is 0.55, so an enemy whose middle is strictly
    // between 9.45 and 10.55 dies.
    const float reach = BRICK_REACH * b.size.x * 0.5f;
    const float middle = box->bounds().center.x;
    if (b.center.x - reach < middle && middle < b.center.x + reach) {
        EnemyDie(1);
        return;
    }
    const float x = transform().position().x;
    const float brickX = brick.transform().position().x;
    // Outside that span the enemy turns only if it is walking towards the brick; one walking away
    // keeps going.
    if ((x > brickX && direct == -1) || (x < brickX && direct == 1)) ChangeDirect(nullptr);
}

void Enemy::Move() {
    if (const LevelSession* session = Session()) MoveUnder(session->Gravity());
}

void Enemy::MoveUnder(float gravity) {
    const LevelSession* session = Session();
    if (!session) return;
    const float dt = engine::Time::deltaTime();
    engine::CharacterController2D* mover = character.Get();
    if (mover && mover->isGrounded()) {
        // Clearing the fall speed on the ground makes the next drop start from 0, not from speed
        // built up earlier.
        currentVelocity.y = 0;
    } else {
        currentVelocity.y += gravity * dt;
        if (currentVelocity.y < session->MinVelocityY()) currentVelocity.y = session->MinVelocityY();
    }
    MoveBy(currentVelocity * dt);
}

void Enemy::MoveBy(engine::Vec3 displacement) {
    // A kind without a mover has nothing to stop it.
    if (engine::CharacterController2D* mover = character.Get()) {
        mover->Move(displacement.XY());
    } else {
        transform().SetPosition(transform().position() + displacement);
    }
}

void Enemy::PlayerCollision(Player& player) {
    if (died) return;
    // The top is tested first, so a hero who lands with the star still gets the bounce from
    // LandedOnBy.
    if (player.GetCollisionDirect(*this) == CollisionDirect::TOP) {
        LandedOnBy(player);
        return;
    }
    if (player.isStar) {
        EnemyDie(1);
    } else {
        player.HitByEnemy();
    }
}

void Enemy::LandedOnBy(Player& player) {
    if (player.isStar) {
        EnemyDie(1);
    } else {
        PlayerJumpOnTop(player);
    }
    player.PlayerJumpAfterCollisionEnemy();
}

// Does not test died itself: a caller must have checked and set it, or the kill would count twice.
void Enemy::KillOneEnemy() {
    SetAsleep(false);  // its death plays out in its own step
    RestBody(false);
    if (LevelSession* session = Session()) {
        session->KillOneEnemy(ignoreStar);
        session->UpdateScore(KILL_SCORE);
        session->PlaySound(ESound::ENEMY_DIE);
    }
}

engine::Routine Enemy::AnimDieComplete() {
    if (auto* sprite = GetComponentInChildren<engine::SpriteRenderer>()) sprite->SetAlpha(0.5f);
    co_await engine::Wait(SQUASH_STAY);
    Remove();
}

engine::Vec3 Enemy::GetScreenPos() const {
    const engine::Vec3 world = transform().position();
    const engine::Camera* camera = engine::Camera::main();
    // Update compares y with 0, so without a camera an enemy below world height 0 counts as off
    // screen.
    return camera ? camera->WorldToScreenPoint(world) : world;
}

bool Enemy::IsPausing(const GamePauseEvent& evt) const {
    const LevelSession* session = Session();
    return session && session->IsPausing(evt.pause);
}

bool Enemy::IsResuming(const GamePauseEvent& evt) const {
    const LevelSession* session = Session();
    return session && session->IsResuming(evt.pause);
}

void Enemy::WalkWith(std::string_view walkState) {
    if (died) return;
    PlayState(walkState);
    currentVelocity = {walkVelocity.x * static_cast<float>(direct), walkVelocity.y, 0};
}

// Leaves runEffectDie false, so neither step of Update moves the body while AnimDieComplete waits.
void Enemy::SquashDie(std::string_view dieState) {
    if (died) return;
    died = true;
    PlayState(dieState);
    StartRoutine(AnimDieComplete());
    if (auto* box = GetCollider2D()) box->SetEnabled(false);
    KillOneEnemy();
}

void Enemy::StepDieEffect() {
    const LevelSession* session = Session();
    if (!session) return;
    const float dt = engine::Time::deltaTime();
    currentVelocity.y += session->Gravity() * dt;
    if (currentVelocity.y < session->MinVelocityY()) currentVelocity.y = session->MinVelocityY();
    // The position is set directly, not through the mover, so solids cannot stop the fall.
    transform().SetPosition(transform().position() + currentVelocity * dt);
    if (GetScreenPos().y < 0) Remove();
}

void Enemy::ReactToEnemy(engine::Collider2D& other) {
    if (!InPlay() || died) return;
    engine::GameObject* object = other.gameObject();
    if (object->tag != "Enemy") return;
    const Enemy* enemy = object->GetComponent<Enemy>();
    if (enemy && !enemy->died) ChangeDirect(nullptr);
}

void Enemy::ApplyFacing() {
    engine::Vec3& scale = transform().localScale;
    // Built from normalScale, not from the current scale, so repeated calls do not flip it back:
    // 1.5 with direct -1 gives -1.5 each time.
    scale.x = static_cast<float>(direct) * normalScale.x;
    scale.y = normalScale.y;
}

void Enemy::RestBody(bool resting) {
    engine::BoxCollider2D* box = GetCollider2D();
    engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
    if (box && world) world->SetResting(*box, resting);
}

void Enemy::SwitchOffBody() {
    if (auto* box = GetCollider2D()) box->SetEnabled(false);
    if (auto* mover = character.Get()) mover->SetEnabled(false);
}

void Enemy::PlayState(std::string_view state) {
    if (auto* anim = animator.Get()) anim->Play(state);
}

void Enemy::Remove() {
    engine::Runtime::Current().Destroy(gameObject());
}
