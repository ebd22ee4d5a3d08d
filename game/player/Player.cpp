#include "game/player/Player.hpp"

// Placeholder bodies so the game links while the hero is being written.
void Player::Awake() {}
void Player::Start() { BaseSprite::Start(); }
void Player::Update() {}
void Player::OnTriggerEnter2D(engine::Collider2D&) {}
void Player::OnTriggerStay2D(engine::Collider2D&) {}
void Player::OnTriggerExit2D(engine::Collider2D&) {}
void Player::Reset() {}
void Player::ChangeState(PlayerState newState, bool) { state = newState; }
void Player::Win() {}
engine::Vec3 Player::GetScreenPos() const { return {}; }
void Player::PlayerJumpAfterCollisionEnemy() { velocity.y = velocityY * 3 * 0.25f; }
void Player::StopJump() {}
bool Player::IsFall() const { return velocity.y <= 0; }
BaseSprite::CollisionDirect Player::GetCollisionDirect(BaseSprite&) { return CollisionDirect::TOP; }
void Player::EatSkill(BrickSkill::SkillType, bool, bool) {}
void Player::EatCoin() {}
void Player::HitByEnemy() {}
void Player::PlayerDie() {}
void Player::FireClick() {}
void Player::InLadder(bool inLadderValue, engine::GameObject*, bool) { inLadder = inLadderValue; }
void Player::PlayerJumpInTrampoline(float v) { velocity.y = v; }
