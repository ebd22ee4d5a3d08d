#pragma once
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "game/enemy/Enemy.hpp"

// The turtle: a stomp sends it into its shell for timeInShell seconds; a stomp or a side touch
// kicks the resting shell, which slides, kills the enemies it meets and passes clearAble markers;
// a stomp on the sliding shell stops it.
class EnemyRua : public Enemy {
public:
    engine::Vec2 clearVelocity{12, 0};  // units/s of a kicked shell
    float timeInShell = 5;              // seconds from the first stomp back to walking
    bool inShell = false;
    bool isClear = false;  // the shell is sliding

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void Walk() override;
    void PlayerJumpOnTop(Player& player) override;
    void ChangeDirect(EnemyChangeDirect* changeDirect) override;
    void PlayerCollision(Player& player) override;

    // Kicks the shell away from the hero.
    void ClearRua(Player& player);

protected:
    bool StandsStillAsleep() const override { return true; }

private:
    engine::Routine ShellTimer();
};
