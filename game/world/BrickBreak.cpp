/*
 * Answers a head strike with a bump for a small hero, or by breaking the brick for a big one.
 * Breaking draws a set of velocity rows, spawns two pieces for each and destroys the brick; the
 * pieces then move and remove themselves.
 */
#include "game/world/BrickBreak.hpp"

#include <array>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/world/BreakPath.hpp"

namespace {

// One velocity row of the pieces: vx is fixed, vy is drawn from [vyFrom, vyTo). When vyToUpTo is
// set, the upper bound is itself drawn first, from [vyTo, vyToUpTo).
struct PieceRow {
    float vx;
    int vyFrom;
    int vyTo;
    int vyToUpTo = 0;
};

const std::vector<PieceRow>& PieceRows(int n) {
    static const std::array<std::vector<PieceRow>, 3> rows = {{
        {{3, 11, 13}, {-3, 11, 13}, {0, 17, 20}},
        {{2, 15, 17}, {-2, 15, 17}, {2, 7, 9}, {-2, 7, 9}},
        {{2, 15, 17}, {-2, 15, 17}, {3, 9, 11}, {-3, 9, 11}, {0, 11, 18, 20}},
    }};
    // `n` must be 3, 4 or 5, the number of rows in the chosen set; nothing checks it here.
    return rows[static_cast<std::size_t>(n - 3)];
}

}  // namespace

void BrickBreak::HandlerPlayerHeadCollision(LevelHero&) {
    LevelSession* session = Session();
    const LevelHero* hero = session ? session->Hero() : nullptr;
    // Without a session or hero the brick only bumps, so `session` is known to be non-null below.
    if (!hero || !hero->IsBig()) {
        MoveBrick();
        return;
    }
    // The enemies on top are bumped before the brick goes.
    CheckCollisionEnemy();
    DestroyBrick();
    // The score and the broken-brick count go up once per brick, even if this handler runs again.
    if (!getScore) {
        getScore = true;
        session->UpdateScore(BREAK_SCORE);
        session->BreakOneBrick();
    }
}

void BrickBreak::DestroyBrick() {
    if (LevelSession* session = Session()) session->PlaySound(ESound::BRICK_BREAK);
    // The upper bound is exclusive, so this gives 3 to 5, matching PieceRows.
    const int n = AppUtils::RandomInt(3, 6);
    for (const PieceRow& row : PieceRows(n)) {
        // The row {0, 11, 18, 20} first draws 18 or 19 as its bound, so vy ends up between 11 and
        // 17 or 18.
        const int vyTo = row.vyToUpTo ? AppUtils::RandomInt(row.vyTo, row.vyToUpTo) : row.vyTo;
        const auto vy = static_cast<float>(AppUtils::RandomInt(row.vyFrom, vyTo));
        MakePiece(row.vx, vy);
        MakePiece(row.vx, vy);
    }
    engine::Runtime::Current().Destroy(gameObject());
}

void BrickBreak::MakePiece(float velocityX, float velocityY) {
    // Made under the brick's parent, not the brick, so the pieces outlive it and can take over its
    // local position as it stands.
    engine::GameObject* piece = engine::PrefabLoader::Instantiate(breakPath, transform().parent());
    BreakPath* path = piece ? piece->GetComponent<BreakPath>() : nullptr;
    if (!path) {
        engine::Log::Error("BrickBreak: no BreakPath in " + breakPath);
        // Without a BreakPath nothing would move the piece or time its removal, so it is destroyed
        // at once.
        if (piece) engine::Runtime::Current().Destroy(piece);
        return;
    }
    engine::Transform& t = piece->transform();
    t.localScale = {PIECE_SCALE, PIECE_SCALE, 0};
    t.localRotation = static_cast<float>(AppUtils::RandomInt(0, 360));
    t.localPosition = transform().localPosition;
    const engine::SpriteRenderer* mine = spriteRenderer.Get();
    if (auto* sprite = path->spriteRenderer.Get(); sprite && mine) sprite->SetSprite(mine->sprite());
    // Comes last, as it sets the piece running and Update moves it from then on.
    path->RunBreak(velocityX, velocityY);
}
