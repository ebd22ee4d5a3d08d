/*
 * Runs the hero's motion each frame, choosing the step by the session's state: play, the get-ready
 * drop, the win's run to the castle or the fall after death. In play, input sets the horizontal
 * speed, then the vertical one, Move hands the displacement to the character mover, and the
 * contacts it reports correct speed and state. Those contacts also serve as the next frame's
 * ground test. Facing and form go through ApplyScale, which builds the local scale from direct and
 * currentScale.
 */
#include "game/player/Player.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/CharacterController2D.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/level/ControlButton.hpp"
#include "game/player/HeroFeel.hpp"

using engine::Input;
using engine::Key;

namespace {
// The castle's gate is open; it slides down behind the hero over this long (s), to rest on the
// castle's floor: on the ground, not into it, where it would show over the ground.
constexpr double CASTLE_DOOR_TIME = 2;
constexpr double FADE_INTO_CASTLE_TIME = 1.5;

// A missing button reads as not pressed, here and in the two helpers below, so the keys work
// alone.
bool ButtonDown(const engine::Weak<ControlButton>& button) {
    ControlButton* b = button.Get();
    return b && b->GetKeyDown();
}
bool ButtonUp(const engine::Weak<ControlButton>& button) {
    ControlButton* b = button.Get();
    return b && b->GetKeyUp();
}
bool ButtonHeld(const engine::Weak<ControlButton>& button) {
    const ControlButton* b = button.Get();
    return b && b->GetKeyPress();
}

ControlButton* FindButton(const char* name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    ControlButton* button = o ? o->GetComponent<ControlButton>() : nullptr;
    // Playing with keys alone is fine; the on-screen controls are not in every scene.
    if (!button) AppUtils::Log(std::string("Player: no on-screen button ") + name);
    return button;
}
}  // namespace

void Player::Awake() {
    BaseSprite::Awake();
    character = GetComponent<engine::CharacterController2D>();
    if (!character)
        engine::Log::Error("Player: no CharacterController2D on " + gameObject()->name + "; it cannot move");
    animator = GetComponent<engine::Animator>();
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    btnMoveRight = FindButton("ButtonMoveRight");
    btnMoveLeft = FindButton("ButtonMoveLeft");
    btnJump = FindButton("ButtonJump");
    btnFire = FindButton("ButtonFire");
    if (ControlButton* fire = btnFire.Get()) {
        // The button outlives the hero (a new hero is built for every attempt).
        engine::Weak<Player> self(this);
        fire->SetClickListener([self] {
            if (Player* p = self.Get()) p->FireClick();
        });
    }
    // The scale the object wakes with becomes the small form, against which growth is measured. It
    // is kept apart from localScale, whose x later carries the facing as its sign.
    const engine::Vec3 scale = transform().localScale;
    normalScale = {scale.x, scale.y};
    currentScale = normalScale;
    engine::Transform* up = transform().parent();
    parent = up ? &up->gameObject() : nullptr;
}

void Player::Start() {
    BaseSprite::Start();
    Reset();
}

void Player::Reset() {
    StopAllRoutines();
    // The mover and the box are switched back on here, as the fall after death runs with the mover
    // off.
    if (auto* c = character.Get()) c->SetEnabled(true);
    if (auto* box = GetCollider2D()) box->SetEnabled(true);
    ChangeState(PlayerState::IDLE, false);
}

void Player::ChangeState(PlayerState newState, bool forceChange) {
    // A repeated state is ignored, so calling this every frame does not restart the animation. The
    // animation also depends on inSea, isStar and isBullet; when only those change, the call must
    // be forced to show it.
    if (!forceChange && newState == state) return;
    state = newState;
    const char* animation = PlayerAnimationName(state, inSea, isStar, isBullet);
    if (animation && animator) animator->Play(animation);
}

void Player::Win() {
    // UpdateWin takes over from this state, and the hero starts down the flag from rest.
    ChangeState(PlayerState::FALL_IN_FLAG, false);
    velocity = {};
}

engine::Vec3 Player::GetScreenPos() const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return {640, 360, 0};
    return camera->WorldToScreenPoint(transform().position());
}

void Player::PlayerJumpAfterCollisionEnemy() {
    // Three quarters of the take-off speed: with velocityY at 8, the bounce starts at 6.
    velocity.y = velocityY * 3 * 0.25f;
    jumpTiming.Clear();  // a bounce is no ledge to jump from late
}

void Player::StopJump() {
    // With the hold left on, the next land frame would set the rising speed again.
    isTouchJump = false;
    velocity.y = 0;
}

bool Player::IsFall() const {
    // A speed of 0 counts as falling, so this is also true for a hero standing on the ground.
    return velocity.y <= 0;
}

void Player::Update() {
    LevelSession* session = Session();
    // Without a session the hero stands still and reads no input.
    if (!session) return;
    switch (session->State()) {
        case GameState::PLAY:
            UpdatePlay(*session);
            break;
        case GameState::READY:
            Fall(*session);
            break;
        case GameState::WIN:
            UpdateWin(*session);
            break;
        case GameState::GAME_OVER:
            UpdateDeathFall(*session);
            break;
        case GameState::PAUSE:
            break;
    }
}

void Player::UpdatePlay(LevelSession& session) {
    if (state == PlayerState::PAUSE) {  // inside a pipe
        jumpTiming.Clear();
        return;
    }
    if (Input::GetKeyDown(Key::Fire)) FireClick();
    // This is the contact left by the last move, so it tells how the hero starts the frame; the
    // contact after Move is read separately below.
    const bool onGround = OnGround();
    // A button's press is used up when read, also in the air.
    const bool runStart = ButtonDown(btnMoveRight) || ButtonDown(btnMoveLeft) ||
                          Input::GetKeyDown(Key::Right) || Input::GetKeyDown(Key::Left);
    if (runStart && onGround) ChangeState(PlayerState::RUN);
    // The horizontal speed comes first because a jump on land adds part of it to its take-off
    // speed.
    velocity.x = HorizontalSpeed(session, onGround);
    if (inSea) {
        jumpTiming.Clear();
        SeaVerticalSpeed(session, onGround);
    } else {
        LandVerticalSpeed(session, velocity.x, onGround);
    }
    Move();
    // Cleared only after the move, so that LandVerticalSpeed could still leave gravity out on the
    // launch's own frame.
    launched = false;
    const engine::CollisionState& contact = character ? character->collisionState : engine::CollisionState{};
    if (contact.below) {
        // Without this, gravity would add up while the hero stands, and walking off a ledge would
        // start at a high fall speed.
        velocity.y = 0;
        ChangeState(velocity.x != 0 ? PlayerState::RUN : PlayerState::IDLE);
    }
    if (contact.above) {
        // Ends the held rise at a ceiling; otherwise the next frame would set the upward speed
        // again and press the hero against it.
        if (!inSea) isTouchJump = false;
        velocity.y = 0;
    }
    if (GetScreenPos().y < 0) PlayerDie();  // fell out of the bottom of the screen
}

float Player::HorizontalSpeed(const LevelSession& session, bool onGround) {
    // Walking on the sea floor is at half speed, 2.5 instead of 5; swimming above it keeps the
    // full speed.
    const float walk = inSea && onGround ? maxVelocityX * 0.5f : maxVelocityX;
    // Right is tested first, so it wins when both directions are held.
    if (ButtonHeld(btnMoveRight) || Input::GetKey(Key::Right)) {
        Face(1);
        // A live boss's arena is left only when the boss is beaten.
        const engine::Camera* camera = engine::Camera::main();
        const float rightEdge = camera ? static_cast<float>(camera->pixelWidth()) - SCREEN_EDGE_RIGHT_MARGIN : 0;
        // HeldAtEdge can change the state to idle, so it is called last, once the edge is known to
        // count. With a view 1280 pixels wide the hero is held from 1270.
        if (session.HoldsHeroInView() && camera && HeldAtEdge(GetScreenPos().x >= rightEdge, onGround))
            return 0;
        return walk;
    }
    if (ButtonHeld(btnMoveLeft) || Input::GetKey(Key::Left)) {
        Face(-1);
        if (HeldAtEdge(GetScreenPos().x <= SCREEN_EDGE_LEFT, onGround)) return 0;
        return -walk;
    }
    return 0;
}

bool Player::HeldAtEdge(bool atEdge, bool onGround) {
    // In the air the state is left alone, so a jump against the edge keeps its animation.
    if (atEdge && onGround) ChangeState(PlayerState::IDLE);
    return atEdge;
}

void Player::LandVerticalSpeed(LevelSession& session, float vx, bool onGround) {
    const float dt = engine::Time::deltaTime();
    // With maxFrameUpSpeedJump at 30, a jump held throughout gets velocityY on 31 frames, as the
    // count goes from 0 to 31. The next frame only ends the hold, still at that speed, and gravity
    // acts from the one after.
    if (isTouchJump) {
        // The rise is held at constant speed, counted in frames.
        if (numFrameUpSpeedJump > maxFrameUpSpeedJump) {
            isTouchJump = false;
        } else {
            ++numFrameUpSpeedJump;
            velocity.y = velocityY;
        }
        if (JumpReleased()) isTouchJump = false;
    } else {
        // Read once and kept, because reading a button's press uses it up and the value is needed
        // twice. TakeOff is asked with or without a press, since it counts the frames itself.
        const bool pressed = JumpPressed();
        if (jumpTiming.TakeOff(HeroFeel::Current(), onGround, pressed)) {
            session.PlaySound(ESound::JUMP);
            ChangeState(PlayerState::JUMP);
            // A press kept for the landing and let go since is a tap: a short hop.
            isTouchJump = pressed || JumpHeld();
            numFrameUpSpeedJump = 0;
            // At a full run this is 8 + 0.1 * 5 = 8.5. If jump stays held, the next frame sets the
            // speed to plain velocityY.
            velocity.y = velocityY + dRatioXToJump * std::fabs(vx);
        }
        if (!launched) velocity.y += session.Gravity() * dt;
    }
    // Limits the fall speed: MinVelocityY is the lowest value allowed, and rising speeds pass
    // unchanged.
    velocity.y = std::max(velocity.y, session.MinVelocityY());
}

void Player::Fall(const LevelSession& session) {
    velocity.y = std::max(velocity.y + session.Gravity() * engine::Time::deltaTime(), session.MinVelocityY());
    Move();
}

void Player::Move() {
    const float dt = engine::Time::deltaTime();
    const engine::Vec2 displacement{velocity.x * dt, velocity.y * dt};
    if (auto* c = character.Get()) c->Move(displacement);
}

bool Player::OnGround() const {
    const auto* c = character.Get();
    return c && c->collisionState.below;
}

// Goes through FALL_IN_FLAG, RUN_TO_CASTLE and FINISH in that order. FINISH matches neither
// branch, so EnterCastle runs once.
void Player::UpdateWin(LevelSession& session) {
    if (state == PlayerState::FALL_IN_FLAG) {
        Fall(session);
        if (OnGround()) {
            ChangeState(PlayerState::RUN_TO_CASTLE);
            // Fall changes only the vertical speed, so this horizontal speed carries the hero all
            // the way to the door.
            velocity = {maxVelocityX, velocityY, 0};  // a hop off the pole
        }
    } else if (state == PlayerState::RUN_TO_CASTLE) {
        const engine::GameObject* castle = session.Castle();
        const engine::BoxCollider2D* door =
            castle ? castle->GetComponentInChildren<engine::BoxCollider2D>(true) : nullptr;
        if (!door && !warnedNoCastle) {
            // Without a castle there is nowhere to run: the level ends here.
            engine::Log::Error("Player: the level has no \"Castle\" with a collider; finishing at once");
            warnedNoCastle = true;
        }
        // The run ends when the hero's middle reaches the middle of the door's collider.
        if (!door || transform().position().x >= door->bounds().center.x) {
            EnterCastle(session);
        } else {
            Fall(session);
        }
    }
}

void Player::EnterCastle(LevelSession& session) {
    ChangeState(PlayerState::FINISH);
    const engine::GameObject* castle = session.Castle();
    const engine::BoxCollider2D* walls = castle ? castle->GetComponent<engine::BoxCollider2D>() : nullptr;
    if (engine::GameObject* door = engine::GameObject::Find("CastleDoor"); door && walls) {
        const engine::Vec3 p = door->transform().position();
        const engine::SpriteRenderer* picture = door->GetComponent<engine::SpriteRenderer>();
        // The door is placed by its position, not its bottom edge, so the distance between them is
        // added to the target. With the position 1.5 above the picture's bottom and the walls'
        // bottom at -3, the door stops at -1.5.
        const float aboveBottom = picture ? p.y - picture->WorldBounds().Min().y : 0;
        engine::Tween::Move(door->transform(), {p.x, walls->bounds().Min().y + aboveBottom, p.z}, CASTLE_DOOR_TIME);
    }
    velocity = {};
    session.ShowDialogWin();
    if (auto* sprite = spriteRenderer.Get())
        engine::Tween::Fade(*gameObject(), *sprite, 0, FADE_INTO_CASTLE_TIME);
}

void Player::UpdateDeathFall(const LevelSession& session) {
    // In DIE the hero stays where it is; the fall begins with the change to FALL_WHEN_DIE.
    if (state != PlayerState::FALL_WHEN_DIE) return;
    const float dt = engine::Time::deltaTime();
    // Unlike Fall, this sets no lowest speed, so the drop keeps gaining speed.
    velocity.y += session.Gravity() * dt;
    // Through everything: the mover is off.
    const engine::Vec3 p = transform().position();
    transform().SetPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
}

bool Player::JumpPressed() {
    return ButtonDown(btnJump) || Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::Jump);
}

bool Player::JumpReleased() {
    return ButtonUp(btnJump) || Input::GetKeyUp(Key::Up) || Input::GetKeyUp(Key::Jump);
}

bool Player::JumpHeld() const {
    return ButtonHeld(btnJump) || Input::GetKey(Key::Up) || Input::GetKey(Key::Jump);
}

engine::Transform* Player::ParentTransform() const {
    engine::GameObject* o = parent.Get();
    return o ? &o->transform() : nullptr;
}

void Player::Face(int newDirect) {
    if (newDirect == direct) return;
    direct = newDirect;
    ApplyScale();
}

// Measures the bottom of the box before and after the new scale and moves the hero by the
// difference. A box 1 high around y 0.5 that grows to 1.5 would reach down to -0.25, so the hero
// rises by 0.25 to 0.75.
void Player::ApplyScale() {
    engine::BoxCollider2D* box = GetCollider2D();
    const float bottomBefore = box ? box->bounds().Min().y : 0;
    transform().localScale = {static_cast<float>(direct) * currentScale.x, currentScale.y, 0};
    if (!box) return;
    const float rise = bottomBefore - box->bounds().Min().y;
    // A turn alone changes only the sign of x, which leaves the bottom where it was.
    if (rise == 0) return;
    const engine::Vec3 p = transform().position();
    transform().SetPosition({p.x, p.y + rise, p.z});
}
