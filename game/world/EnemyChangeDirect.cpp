/*
 * Hides the marker's own sprite at start and, while the level is in play, asks each tagged enemy
 * or item inside its trigger to turn, passing itself along.
 */
#include "game/world/EnemyChangeDirect.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/world/LevelEnemy.hpp"
#include "game/world/Skill.hpp"

void EnemyChangeDirect::Start() {
    BaseBehaviour::Start();
    // The sprite only helps the level designer see the marker.
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
}

void EnemyChangeDirect::OnTriggerStay2D(engine::Collider2D& other) {
    if (!session_.InPlay(*this)) return;
    engine::GameObject* object = other.gameObject();
    if (object->tag == "Enemy") {
        if (auto* enemy = object->GetComponent<LevelEnemy>()) enemy->ChangeDirect(this);
    } else if (object->tag == "Skill") {
        if (auto* skill = object->GetComponent<Skill>()) skill->ChangeDirect(this);
    }
}

bool EnemyChangeDirect::Approaching(float x, int direct) const {
    const float markerX = transform().position().x;
    // With the marker at x 4, a mover going right is approaching at 3 but not at 5; at exactly 4
    // it still counts, in both directions.
    return !(direct == 1 && x > markerX) && !(direct == -1 && x < markerX);
}
