#include "game/enemy/EnemyNguoiTuyet.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "game/enemy/EnemySession.hpp"
#include "game/enemy/TuyetBullet.hpp"
#include "game/player/Player.hpp"

namespace {
constexpr double THROW_POSE_TIME = 0.5;  // seconds from the throw pose to the snowball
constexpr double THROW_INTERVAL = 2;     // seconds between the snowball and the next pose
// Placed standing on its ground, it starts a little above so that it settles onto it once woken.
constexpr float START_RAISE = 1;
}  // namespace

void EnemyNguoiTuyet::Start() {
    Enemy::Start();
    transform().SetPosition(transform().position() + engine::Vec3{0, START_RAISE, 0});
}

void EnemyNguoiTuyet::Walk() {
    if (died) return;
    PlayState("NguoiTuyetIdle");
    currentVelocity = {};
}

void EnemyNguoiTuyet::Run() {
    if (died || running) return;
    Enemy::Run();
    StopAllRoutines();
    StartRoutine(Throw());
}

engine::Routine EnemyNguoiTuyet::Throw() {
    while (!died && running) {
        if (InPlay()) {
            PlayState("NguoiTuyetNem");
            co_await engine::Wait(THROW_POSE_TIME);
            if (!died && InPlay()) {
                PlayState("NguoiTuyetIdle");
                const engine::GameObject* hand = firePos.Get();
                engine::GameObject* ball =
                    hand ? engine::PrefabLoader::Instantiate(bullet, transform().parent()) : nullptr;
                if (ball) {
                    ball->transform().SetPosition(hand->transform().position());
                    if (auto* snowball = ball->GetComponent<TuyetBullet>()) snowball->Fire(direct);
                }
            }
        }
        co_await engine::Wait(THROW_INTERVAL);
    }
}

// Faces the hero before it moves, whatever turned it.
void EnemyNguoiTuyet::Update() {
    const LevelHero* hero = EnemySession::Hero(*this);
    if (!died && hero && InPlay()) {
        const float x = transform().position().x, heroX = hero->HeroObject()->transform().position().x;
        if ((direct == -1 && x < heroX) || (direct == 1 && x > heroX)) NguoiTuyetChangeDirect();
    }
    Enemy::Update();
}

void EnemyNguoiTuyet::NguoiTuyetChangeDirect() {
    if (died) return;
    direct = -direct;
    currentVelocity.x = -currentVelocity.x;
    ApplyFacing();
}

// Only the hero's position turns it.
void EnemyNguoiTuyet::ChangeDirect(EnemyChangeDirect*) {}
void EnemyNguoiTuyet::OnTriggerEnter2D(engine::Collider2D&) {}

void EnemyNguoiTuyet::PlayerJumpOnTop(Player&) {
    if (died) return;
    SquashDie("NguoiTuyetDie");
}
