/*
 * Wakes enemies touching the camera's trigger. Reacting to a stay lets one already inside when
 * play begins still wake, and RunAble decides whether Run is called.
 */
#include "game/session/CameraCollider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/level/LevelSession.hpp"

void CameraCollider::OnTriggerStay2D(engine::Collider2D& other) {
    const LevelSession* level = session.Get();
    if (!level || !level->InPlay()) return;
    engine::GameObject& object = *other.gameObject();
    if (object.tag != "Enemy") return;
    Enemy* enemy = object.GetComponent<Enemy>();
    if (enemy && enemy->RunAble()) enemy->Run();
}
