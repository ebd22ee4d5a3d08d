/*
 * Compares the hero's x with the post's on each frame in play and, once the hero is beyond it,
 * copies the session's tally into the fields, reports them to the session and plays a pulse. Start
 * has to come first, because it records the scale the pulse returns to. The flag playerPass keeps
 * all this to a single pass.
 */
#include "game/world/MileStone.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Tween.hpp"
#include "engine/ui/Text.hpp"

namespace {
constexpr int METRES_PER_ID = 50;
constexpr float PULSE_SCALE = 1.1f;
constexpr float PULSE_UP_TIME = 0.3f, PULSE_DOWN_TIME = 0.1f;  // seconds
}  // namespace

void MileStone::Start() {
    BaseBehaviour::Start();
    normalScale = transform().localScale.XY();
    // An id of 3 reads "150M"; a post without a text simply gets no label.
    if (engine::Text* label = textContent.Get()) label->text = std::to_string(id * METRES_PER_ID) + "M";
}

void MileStone::Update() {
    LevelSession* session = session_.Get(*this);
    if (playerPass || !session || !session->InPlay()) return;
    const LevelHero* hero = session->Hero();
    // Only the x positions count, so jumping over the post passes it too.
    if (!hero || transform().position().x >= hero->HeroObject()->transform().position().x) return;

    // Reached when the hero's x is strictly greater than the post's; being level with it is not
    // enough. From here on the check at the top of Update returns early.
    playerPass = true;
    const LevelTally tally = session->Tally();
    currentGameTime = tally.timeLeft;
    currentGameCoin = tally.coin;
    currentGameScore = tally.score;
    numKilledEnemy = tally.numKilledEnemy;
    numKilledStarEnemy = tally.numKilledStarEnemy;
    numCollectedCoin = tally.numCollectedCoin;
    numBreakedBrick = tally.numBreakedBrick;
    // The fields have to be filled before this call, because GetMileStoneValue reads them and not
    // the tally.
    session->PlayerPassMileStone(GetMileStoneValue());

    // Both targets keep the current z, so the pulse changes x and y alone: a scale of 2 grows to
    // 2.2 in 0.3 s and is back at 2 after another 0.1 s.
    const float z = transform().localScale.z;
    const engine::Vec3 normal{normalScale.x, normalScale.y, z};
    const engine::Vec3 pulse{normalScale.x * PULSE_SCALE, normalScale.y * PULSE_SCALE, z};
    // The callback runs after the pulse, when the session or the sprite may be gone, so it holds
    // both weakly and tests them separately.
    engine::Weak<engine::GameObject> passed = passSprite;
    engine::Weak<LevelSession> heard = session;
    engine::Tween::Sequence(gameObject())
        .Append(engine::Tween::Scale(transform(), pulse, PULSE_UP_TIME))
        .Append(engine::Tween::Scale(transform(), normal, PULSE_DOWN_TIME))
        .AppendCallback([passed, heard] {
            if (LevelSession* s = heard.Get()) s->PlaySound(ESound::MILESTONE);
            if (engine::GameObject* sprite = passed.Get()) sprite->SetActive(true);
        });
}

// Returns the counters as last stored, not the session's current ones. The position is the post's
// own, read at the time of the call, not where the hero passed.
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
