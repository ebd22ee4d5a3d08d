/*
 * Pays out one coin for each head strike until numCoin reaches 0. A paying strike bumps the brick,
 * lifts its drawing order for a moment, throws a coin object and credits the hero and the session.
 */
#include "game/world/BrickCoin.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/world/CoinUp.hpp"

void BrickCoin::Start() {
    BaseBrick::Start();
    ReportMissing(normalBlock.Get(), "normalBlock");
    ReportMissing(disableBlock.Get(), "disableBlock");
    if (auto* block = normalBlock.Get()) block->SetActive(true);
}

void BrickCoin::HandlerPlayerHeadCollision(LevelHero& player) {
    // A spent brick ignores the strike altogether: it does not hop, and enemies on top are not
    // bumped.
    if (numCoin <= 0) return;
    --numCoin;
    MoveBrick();
    RaiseAboveCoin();
    ThrowCoin();
    player.EatCoin();
    // The spent look appears with the strike that takes the last coin, not with the one after.
    if (numCoin == 0) {
        if (auto* block = disableBlock.Get()) block->SetActive(true);
    }
    if (LevelSession* session = Session()) {
        session->CollectedOneCoin();
        session->UpdateScore(COIN_SCORE);
    }
}

void BrickCoin::RaiseAboveCoin() {
    engine::SpriteRenderer* sprite = spriteRenderer.Get();
    if (!sprite) return;
    // A hit within the last one's timer keeps the order remembered before it.
    if (tween.IsActive()) {
        tween.Kill(false);
    } else {
        // Read only when no timer runs: during one the order is already 6, and saving that would
        // keep the brick raised for good.
        normalSortingOrder_ = sprite->sortingOrder;
    }
    sprite->sortingOrder = SORTING_ORDER_HIT;
    // The fade serves as a timer whose completion puts the order back.
    tween = engine::Tween::Fade(*sprite->gameObject(), *sprite, 1, RESTORE_SECONDS).OnComplete([this] {
        if (auto* s = spriteRenderer.Get()) s->sortingOrder = normalSortingOrder_;
        tween = {};
    });
}

void BrickCoin::ThrowCoin() {
    // The coin is a child of the brick, so local position 0 is the brick's own and the coin
    // follows its hop.
    engine::GameObject* made = engine::PrefabLoader::Instantiate(coinUp, &transform());
    CoinUp* coin = made ? made->GetComponent<CoinUp>() : nullptr;
    if (!coin) {
        engine::Log::Error("BrickCoin: no CoinUp in " + coinUp);
        return;
    }
    engine::Transform& t = made->transform();
    t.localScale = {COIN_UP_SCALE, COIN_UP_SCALE, COIN_UP_SCALE};
    t.localPosition = {0, 0, 0};
    coin->FlyUp();
}
