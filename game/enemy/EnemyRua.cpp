/*
 * Runs the turtle through three states held in two flags: walking, resting in its shell (inShell),
 * and sliding (inShell and isClear). A stomp goes from walking to resting, from resting to
 * sliding, and from sliding back to resting; a touch from the side also sets a resting shell
 * sliding. ShellTimer ends either shell state and makes it walk again.
 */
#include "game/enemy/EnemyRua.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/world/EnemyChangeDirect.hpp"
#include "game/player/Player.hpp"

void EnemyRua::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!InPlay() || died) return;
    engine::GameObject* object = other.gameObject();
    if (object->tag == "Enemy") {
        Enemy* enemy = object->GetComponent<Enemy>();
        if (!enemy || enemy->died) return;
        // A sliding shell kills the enemy it meets, in the direction of its slide; a walking
        // turtle turns round, and a resting shell does nothing.
        if (isClear) {
            enemy->EnemyDie(currentVelocity.x > 0 ? 1 : -1);
        } else if (!inShell) {
            ChangeDirect(nullptr);
        }
    } else if (object->tag == "Water") {
        EnemyDieByOutScreen();
    }
}

void EnemyRua::Walk() {
    WalkWith("EnemyRuaRun");
}

void EnemyRua::PlayerJumpOnTop(Player& player) {
    if (died) return;
    if (!inShell) {
        inShell = true;
        PlayState("EnemyRuaInShell");
        currentVelocity = {};
        // Started only here: the turtle walks again timeInShell after the first stomp, whatever
        // the shell does meanwhile.
        StartRoutine(ShellTimer());
    } else if (!isClear) {
        ClearRua(player);
    } else {
        isClear = false;
        currentVelocity = {};
    }
}

void EnemyRua::ChangeDirect(EnemyChangeDirect* changeDirect) {
    // Markers with clearAble hold back a walking turtle but let the shell slide past.
    if (changeDirect && changeDirect->clearAble && inShell) return;
    Enemy::ChangeDirect(changeDirect);
}

void EnemyRua::PlayerCollision(Player& player) {
    if (died) return;
    // Landing on top is settled before the star and the harmful touch, so a stomp on a sliding
    // shell stops it without hurting the hero.
    if (player.GetCollisionDirect(*this) == CollisionDirect::TOP) {
        LandedOnBy(player);
        return;
    }
    if (player.isStar) {
        EnemyDie(1);
    } else if (!inShell || isClear) {
        player.HitByEnemy();
    } else {
        ClearRua(player);
    }
}

void EnemyRua::ClearRua(Player& player) {
    isClear = true;
    // The shell slides away from the hero: hero at x 5, shell at x 3 gives direct -1, and a
    // clearVelocity.x of 8 becomes -8.
    direct = player.transform().position().x > transform().position().x ? -1 : 1;
    ApplyFacing();
    currentVelocity = {clearVelocity.x * static_cast<float>(direct), clearVelocity.y, 0};
}

engine::Routine EnemyRua::ShellTimer() {
    co_await engine::Wait(timeInShell);
    inShell = false;
    isClear = false;
    Walk();
}
