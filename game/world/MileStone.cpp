#include "game/world/MileStone.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Tween.hpp"
#include "engine/ui/Text.hpp"
#include "game/player/Player.hpp"
#include "game/session/GameScene.hpp"
#include "game/ui/SoundManager.hpp"
#include "game/ui/TimeCountDown.hpp"
#include "game/world/FixtureContact.hpp"

namespace {
constexpr int METRES_PER_ID = 50;
constexpr float PULSE_SCALE = 1.1f;
constexpr float PULSE_UP_TIME = 0.3f, PULSE_DOWN_TIME = 0.1f;  // seconds
}  // namespace

void MileStone::Start() {
    BaseBehaviour::Start();
    normalScale = transform().localScale.XY();
    if (engine::Text* label = textContent.Get()) label->text = std::to_string(id * METRES_PER_ID) + "M";
}

void MileStone::Update() {
    if (playerPass || !FixtureContact::GamePlaying()) return;
    GameScene& game = *FixtureContact::Game();
    const Player* hero = game.player.Get();
    // Only the x positions count, so jumping over the post passes it too.
    if (!hero || transform().position().x >= hero->transform().position().x) return;

    playerPass = true;
    const TimeCountDown* countdown = game.textTime.Get();
    currentGameTime = countdown ? countdown->GetRemainTime() : 0;
    currentGameCoin = game.coin;
    currentGameScore = game.score;
    numKilledEnemy = game.numKilledEnemy;
    numKilledStarEnemy = game.numKilledStarEnemy;
    numCollectedCoin = game.numCollectedCoin;
    numBreakedBrick = game.numBreakedBrick;
    game.PlayerPassMileStone(*this);

    const float z = transform().localScale.z;
    const engine::Vec3 normal{normalScale.x, normalScale.y, z};
    const engine::Vec3 pulse{normalScale.x * PULSE_SCALE, normalScale.y * PULSE_SCALE, z};
    engine::Weak<engine::GameObject> passed = passSprite;
    engine::Tween::Sequence(gameObject())
        .Append(engine::Tween::Scale(transform(), pulse, PULSE_UP_TIME))
        .Append(engine::Tween::Scale(transform(), normal, PULSE_DOWN_TIME))
        .AppendCallback([passed] {
            SoundManager::PlaySound(ESound::MILESTONE);
            if (engine::GameObject* sprite = passed.Get()) sprite->SetActive(true);
        });
}

MileStone::MileStoneValue MileStone::GetMileStoneValue() const {
    MileStoneValue value;
    value.id = id;
    value.currentGameTime = currentGameTime;
    value.currentGameCoin = currentGameCoin;
    value.currentGameScore = currentGameScore;
    value.pos = transform().position().XY();
    value.numKilledEnemy = numKilledEnemy;
    value.numKilledStarEnemy = numKilledStarEnemy;
    value.numCollectedCoin = numCollectedCoin;
    value.numBreakedBrick = numBreakedBrick;
    return value;
}
