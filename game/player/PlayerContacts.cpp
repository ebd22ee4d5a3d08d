// The hero's side of its contacts: the direction test, enemies, bricks, items, coins and deadly
// water; the power-ups, being hit, firing and dying.
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/CharacterController2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/data/GameSettings.hpp"
#include "game/player/EnemyContact.hpp"
#include "game/player/Bullet.hpp"
#include "game/player/Player.hpp"
#include "game/world/BaseBrick.hpp"
#include "game/world/MusicArea.hpp"
#include "game/world/Skill.hpp"

namespace {
constexpr int SCORE_SKILL = 100;
constexpr int SCORE_COIN = 50;
// The invulnerability blink: alpha down to this and back, one pass per this many seconds.
constexpr float BLINK_ALPHA = 0.5f;
constexpr float BLINK_PASS_TIME = 0.1f;
// The form change runs in six steps this far apart (s).
constexpr float SCALE_STEP_TIME = 0.1f;
constexpr float TIME_BEFORE_DEATH_FALL = 1;
// A brick shown by a strike on its sensor starts touching the hero within this many frames.
constexpr long long FRAMES_SHOWN_BRICK_TOUCH = 2;

template <typename T>
T* ComponentOf(engine::Collider2D& collider) {
    return collider.gameObject()->GetComponentInParent<T>();
}

void Remove(engine::GameObject& object) {
    object.runtime().Destroy(&object);
}
}  // namespace

// Finds the side of the other box that the hero is on, from the signed overlap on each axis; the
// smaller overlap marks the axis the hero came in along. With two 1 x 1 boxes, the hero at (0.8,
// 0.3) and the other at (0, 0), overlapX is 0.2 and overlapY 0.7: a hero on the ground gets RIGHT,
// while one falling through the air gets TOP, because 0.7 is below 1 / 1.2.
BaseSprite::CollisionDirect Player::CollisionDirectOf(const engine::Bounds& mine, const engine::Bounds& other,
                                                      float velocityYNow, bool onGround) {
    const float mx = mine.center.x, my = mine.center.y, ox = other.center.x, oy = other.center.y;
    const float overlapX = (mine.size.x / 2 + other.size.x / 2) - std::fabs(mx - ox);
    const float overlapY = (mine.size.y / 2 + other.size.y / 2) - std::fabs(my - oy);
    // Comparisons with NaN are false, so without this exit the side would depend on whichever test
    // failed last.
    if (std::isnan(overlapX) || std::isnan(overlapY)) return CollisionDirect::TOP;
    // A falling hero whose middle is above the other's lands on it even with a deep overlap.
    if (my > oy && std::fabs(overlapY) < other.size.y / 1.2f && velocityYNow < 0 && !onGround)
        return CollisionDirect::TOP;
    // Being lower at all is enough for BOTTOM, however small the overlap in width, since this
    // comes before the overlaps are compared. Equal heights go on to the next test, where a tie
    // gives TOP.
    if (my < oy) return CollisionDirect::BOTTOM;
    if (std::fabs(overlapX) >= std::fabs(overlapY)) return CollisionDirect::TOP;
    return mx > ox ? CollisionDirect::RIGHT : CollisionDirect::LEFT;
}

BaseSprite::CollisionDirect Player::GetCollisionDirect(BaseSprite& other) {
    const engine::BoxCollider2D* mine = GetCollider2D();
    const engine::BoxCollider2D* theirs = other.GetCollider2D();
    if (!mine || !theirs) return CollisionDirect::TOP;  // no box to measure, as an unmeasurable overlap
    return CollisionDirectOf(mine->bounds(), theirs->bounds(), velocity.y, OnGround());
}

void Player::OnTriggerEnter2D(engine::Collider2D& other) {
    LevelSession* session = Session();
    if (!session || !session->InPlay()) return;
    const std::string& tag = other.gameObject()->tag;
    if (tag == "Enemy") {
        // Only the blink after a form change stops the call here. Star power is not looked at, so
        // PlayerCollision gets a starred hero too.
        if (isNotDie) return;
        if (EnemyContact* enemy = ComponentOf<EnemyContact>(other)) enemy->PlayerCollision(*this);
    } else if (tag == "Brick") {
        BaseBrick* brick = ComponentOf<BaseBrick>(other);
        // The strike on the sensor has already hit this brick, and its own collider may report the
        // same jump again. A brick shown in frame 100 is ignored up to frame 102 and can be struck
        // from frame 103.
        if (brick && brick == shownBrick.Get() &&
            engine::Time::frameCount() - shownFrame <= FRAMES_SHOWN_BRICK_TOUCH)
            return;
        // The brick is asked whether it can be struck only once the hero is known to be below it;
        // touching its top or sides does nothing here.
        if (brick && GetCollisionDirect(*brick) == CollisionDirect::BOTTOM &&
            brick->IsCollisionAblePlayer(*this)) {
            StopJump();
            brick->PlayerHeadCollision(*this);
        }
    } else if (tag == "HideBrick") {
        // The sensor's own box is measured, not the brick's: the brick is the sensor's direct
        // parent and is looked up only after the strike counts.
        BaseSprite* sensor = other.gameObject()->GetComponent<BaseSprite>();
        if (!sensor || GetCollisionDirect(*sensor) != CollisionDirect::BOTTOM ||
            !sensor->CollisionAblePlayer(*this))
            return;
        engine::Transform* up = sensor->transform().parent();
        BaseBrick* brick = up ? up->gameObject().GetComponent<BaseBrick>() : nullptr;
        if (!brick) {
            engine::Log::Error("Player: hidden-brick sensor " + other.gameObject()->name +
                               " is not under a brick");
            return;
        }
        StopJump();
        // Remembered for the "Brick" branch, which skips this brick for the next frames.
        shownBrick = brick;
        shownFrame = engine::Time::frameCount();
        brick->PlayerHeadCollision(*this);
    } else if (tag == "Skill") {
        Skill* skill = ComponentOf<Skill>(other);
        if (!skill || !skill->eatAble) return;
        // Cleared before the effect is applied, so another contact with the same item gives
        // neither power nor score.
        skill->eatAble = false;
        EatSkill(skill->skillType, true, false);
        // The component may sit on a parent of the collider that was touched, so the item's own
        // object is removed.
        Remove(*skill->gameObject());
        session->UpdateScore(SCORE_SKILL);
    } else if (tag == "Coin") {
        EatCoin();
        Remove(*other.gameObject());
        session->CollectedOneCoin();
        session->UpdateScore(SCORE_COIN);
    } else if (tag == "Water") {
        PlayerDie();
    } else if (tag == "SeaCollider") {
        EnterSea();  // in the water from the first frame of the overlap, not the second
    }
}

void Player::OnTriggerStay2D(engine::Collider2D& other) {
    if (!SessionInPlay()) return;
    const std::string& tag = other.gameObject()->tag;
    if (tag == "SeaCollider") {
        // Repeats for as long as the overlap lasts, which EnterSea allows by returning at once
        // when the hero is already in. It also takes in a hero whose first contact came while the
        // session was not in play.
        EnterSea();
    } else if (tag == "MusicArea") {
        const MusicArea* area = ComponentOf<MusicArea>(other);
        // The check keeps a hero standing in the area from starting the same music over and over.
        if (LevelSession* session = Session(); area && session && !session->IsPlayingMusic(area->music))
            session->PlayMusic(area->music);
    }
}

void Player::OnTriggerExit2D(engine::Collider2D& other) {
    if (!SessionInPlay()) return;
    if (other.gameObject()->tag == "SeaCollider") LeaveSea();
}

// Applies a power-up as a step up the forms: small, big, shooting. BULLET on a small hero turns
// into BIG, and BIG on a big one turns into BULLET. The two cannot call each other endlessly,
// because each hands over only in the form where the other acts by itself.
void Player::EatSkill(BrickSkill::SkillType skillType, bool runEffect, bool forceChange) {
    switch (skillType) {
        case BrickSkill::SkillType::STAR:
            // A second star starts the full time again. Left running, the first timer would end
            // star power while the second should still hold.
            StopRoutine(starRoutine);
            isStar = true;
            starRoutine = StartRoutine(RemoveStar());
            break;
        case BrickSkill::SkillType::BULLET:
            if (isBig) {
                isBullet = true;
            } else {
                EatSkill(BrickSkill::SkillType::BIG, true, false);  // a small hero only grows
            }
            break;
        case BrickSkill::SkillType::BIG:
            if (isBig) {
                EatSkill(BrickSkill::SkillType::BULLET, true, false);
            } else {
                isBig = true;
                if (runEffect) {
                    StartScaleEffect(EffectToBig());
                } else {
                    // The height EffectToBig ends on, set at once.
                    currentScale.y = normalScale.y * 1.5f;
                    ApplyScale();
                }
            }
            break;
    }
    // The state stays the same, but the form flags that choose its animation may have changed.
    ChangeState(state, forceChange);
}

void Player::EatCoin() {
    if (LevelSession* session = Session()) {
        session->PlaySound(ESound::COIN);
        session->UpdateCoin(1);
    }
}

// A small hero dies, and a big one goes straight back to small and loses the shooting form with
// it, not one step at a time.
void Player::HitByEnemy() {
    if (isNotDie) return;
    if (!isBig) {
        PlayerDie();
        return;
    }
    // Set before the effect starts, so another enemy hit during the change is turned away at the
    // top.
    isNotDie = true;
    isBig = false;
    isBullet = false;
    StartScaleEffect(EffectToSmall());
}

void Player::StartScaleEffect(engine::Routine effect) {
    StopRoutine(scaleRoutine);  // the newer form change wins
    scaleRoutine = StartRoutine(std::move(effect));
}

// Grows in height only, through the factors 1.0, 1.1 and so on to 1.5, one every 0.1 s, so the
// change takes 0.6 s. Each step is worked out from normalScale, so rounding does not build up.
engine::Routine Player::EffectToBig() {
    if (LevelSession* session = Session()) session->PlaySound(ESound::TO_BIG);
    RestartEffectNotDie(TIME_NOT_DIE_AFTER_CHANGE);
    for (int i = 0; i < 6; ++i) {
        co_await engine::Wait(SCALE_STEP_TIME);
        currentScale.y = normalScale.y * (1.0f + 0.1f * static_cast<float>(i));
        ApplyScale();
    }
}

// Runs the factors back from 1.5 to 1.0, on both axes, so the width swells at the first step and
// shrinks with the height. The last step lands on normalScale.
engine::Routine Player::EffectToSmall() {
    if (LevelSession* session = Session()) session->PlaySound(ESound::TO_SMALL);
    RestartEffectNotDie(TIME_NOT_DIE_AFTER_CHANGE);
    for (int i = 0; i < 6; ++i) {
        co_await engine::Wait(SCALE_STEP_TIME);
        const float factor = 1.5f - 0.1f * static_cast<float>(i);
        currentScale = {normalScale.x * factor, normalScale.y * factor};
        ApplyScale();
    }
}

void Player::RestartEffectNotDie(float timeNotDie) {
    // An older routine left running would end the new invulnerability early, and its tween would
    // fight the new one over the alpha.
    StopRoutine(notDieRoutine);
    blinkTween.Kill();
    notDieRoutine = StartRoutine(EffectNotDie(timeNotDie));
}

engine::Routine Player::EffectNotDie(float timeNotDie) {
    isNotDie = true;
    // One pass per 0.1 s and one more (7 for 0.6 s); the small margin keeps 0.6 / 0.1 from
    // rounding down to 5.
    const int passes = static_cast<int>(std::floor(timeNotDie / BLINK_PASS_TIME + 1 + 1e-4f));
    if (auto* sprite = spriteRenderer.Get()) {
        // Without blinking effects the hero is steady and half see-through for as long.
        if (GameSettings::SteadyEffects()) {
            sprite->SetAlpha(GameSettings::STEADY_BLINK_ALPHA);
        } else {
            blinkTween = engine::Tween::Fade(*gameObject(), *sprite, BLINK_ALPHA, BLINK_PASS_TIME)
                             .SetLoops(passes, engine::LoopType::Yoyo);
        }
    }
    co_await engine::Wait(timeNotDie);
    // For 0.6 s the 7 passes would last 0.7 s, so the tween is still under way here. It has to
    // stop before the alpha is put back, or it could write over it.
    blinkTween.Kill();
    if (auto* sprite = spriteRenderer.Get()) sprite->SetAlpha(1);
    isNotDie = false;
}

engine::Routine Player::RemoveStar() {
    co_await engine::Wait(TIME_STAR);
    isStar = false;
    ChangeState(state, false);
}

void Player::FireClick() {
    if (!isBullet || inSea) return;
    if (LevelSession* session = Session()) session->PlaySound(ESound::PLAYER_SHOOT);
    engine::GameObject* shot = engine::PrefabLoader::Instantiate(bullet, ParentTransform());
    if (!shot) return;  // the loader has said what is missing
    // Set after the shot has been given its parent, so it starts at the hero's place in the world.
    shot->transform().SetPosition(transform().position());
    if (Bullet* b = shot->GetComponent<Bullet>()) {
        b->Fire(direct);
        // The session is told only of shots that did get fired, though the sound has played by
        // then.
        if (LevelSession* session = Session()) session->FireOneBullet();
    } else {
        engine::Log::Error("Player: the bullet template " + bullet + " has no Bullet");
    }
}

// Kills the hero whatever its form. The blink is not checked here but by HitByEnemy, so water
// kills a blinking hero too.
void Player::PlayerDie() {
    if (state == PlayerState::DIE || state == PlayerState::FALL_WHEN_DIE) return;  // dies once
    if (LevelSession* session = Session()) session->PlaySound(ESound::PLAYER_DIE);
    // Comes before the game-over report, so a further call finds DIE and cannot report the end
    // twice.
    ChangeState(PlayerState::DIE);
    velocity = {};
    if (LevelSession* session = Session()) session->GameOver(false);
    // With the box and the controller off, nothing holds the hero up when DelayToDie lets it drop.
    if (auto* box = GetCollider2D()) box->SetEnabled(false);
    if (auto* c = character.Get()) c->SetEnabled(false);
    StartRoutine(DelayToDie());
}

engine::Routine Player::DelayToDie() {
    co_await engine::Wait(TIME_BEFORE_DEATH_FALL);
    ChangeState(PlayerState::FALL_WHEN_DIE);
    velocity = {0, velocityY * 1.2f, 0};  // a hop, then the fall through the level
}
