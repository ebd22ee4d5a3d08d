#include "game/enemy/EnemyChangeDirect.hpp"

// Placeholder bodies so the game links while the enemies are being written.
void EnemyChangeDirect::Start() { BaseBehaviour::Start(); }
void EnemyChangeDirect::OnTriggerStay2D(engine::Collider2D&) {}
