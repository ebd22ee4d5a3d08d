#pragma once
#include <string>

#include "engine/core/Routine.hpp"
#include "engine/core/Weak.hpp"
#include "game/enemy/Enemy.hpp"

// The snowman: stands where it dropped, always facing the hero, and throws a snowball at it every
// 2.5 s once woken. Landing on it squashes it.
class EnemyNguoiTuyet : public Enemy {
public:
    std::string bullet = "Prefabs/LevelObjects/TuyetBullet";
    engine::Weak<engine::GameObject> firePos;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void Run() override;
    void Walk() override;
    void PlayerJumpOnTop(Player& player) override;
    void ChangeDirect(EnemyChangeDirect* changeDirect) override;

    void NguoiTuyetChangeDirect();

private:
    engine::Routine Throw();

protected:
    // It turns to face the hero before it is woken.
    bool ActsBeforeWoken() const override { return true; }
};
