#include "game/enemy/Boss.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/data/GameSettings.hpp"

// A full bar, not yet shown.
void Boss::Start() {
    RoutedEnemy::Start();
    totalBlood = blood;
    if (LevelSession* session = Session()) session->UpdateBossBlood(totalBlood, totalBlood);
}

void Boss::Walk() {
    WalkWith(bossFlapAnim);
}

void Boss::Run() {
    if (died || running) return;
    RoutedEnemy::Run();
    StartRoute("Boss");
}

// It never walks and never leaves by the screen's edge while alive; worn down, it drops.
void Boss::PlayerJumpOnTop(Player&) {
    if (!died) BossHit();
}

void Boss::EnemyHitBullet(int) {
    if (!died) BossHit();
}

void Boss::BossHit() {
    if (isNotDie || died) return;
    LevelSession* session = Session();
    blood -= 1;
    if (session) session->UpdateBossBlood(totalBlood, blood);
    if (blood > 0) {
        StartRoutine(EffectHit());
        return;
    }
    // Worn down: it drops from where it was hit as it flew, keeping its picture and collider.
    died = true;
    if (session) session->KillBoss(bossId);
    tween.Kill();
    runEffectDie = true;
    SetAsleep(false);  // the drop plays out in its step
    StopAllRoutines();
    if (session) session->UpdateScore(WORN_DOWN_SCORE);
}

engine::Routine Boss::EffectHit() {
    isNotDie = true;
    const engine::Weak<engine::SpriteRenderer> sprite = GetComponent<engine::SpriteRenderer>();
    if (sprite && GameSettings::SteadyEffects()) {
        sprite.Get()->SetAlpha(GameSettings::STEADY_BLINK_ALPHA);
    } else if (sprite) {
        blink = engine::Tween::Fade(*gameObject(), *sprite.Get(), BLINK_ALPHA, BLINK_FADE_TIME)
                    .SetLoops(BLINK_FADES, engine::LoopType::Yoyo);
    }
    co_await engine::Wait(BLINK_FADE_TIME * BLINK_FADES);
    blink.Kill();
    if (auto* shown = sprite.Get()) shown->SetAlpha(1);
    isNotDie = false;
}

// A star, a bumped brick or spikes: the common flip-and-fall, for 100 points instead of 1000.
bool Boss::EnemyDie(int directDie) {
    if (died) return false;
    if (LevelSession* session = Session()) session->KillBoss(bossId);
    return RoutedEnemy::EnemyDie(directDie);
}
