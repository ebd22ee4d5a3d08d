/*
 * Breaks bricks with a big hero and examines the pieces they throw: how many, how fast, where they
 * start and how long they last. The random source is seeded before each break, so the forty breaks
 * of the first test are repeatable. The pieces are collected from the whole runtime, so those of
 * one break must be cleared before the next. The second test follows a single break through pause,
 * flight and removal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/world/BreakPath.hpp"
#include "game/world/BrickBreak.hpp"
#include "world/BrickFixture.hpp"

namespace {

using engine::Vec3;

class BrickPiecesTest : public BrickFixture {
protected:
    BrickPiecesTest() {
        level = runtime->CreateObject("Level", game->gameObject());
        // The offset makes local and world positions differ: a brick at local x 4.5 stands at
        // world x 14.5. A piece put under the wrong parent or given the wrong kind of position
        // would be noticed.
        level->transform().localPosition = {10, 0, 0};
        hero->isBig = true;
    }
    // Breaks a fresh brick placed under the level object; the pieces it threw.
    std::vector<BreakPath*> Break() {
        auto* brick = Place<BrickBreak>("BrickBreak", {4.5f, 5.5f, 0});
        brick->transform().SetParent(&level->transform(), false);
        Frames(1);
        brick->PlayerHeadCollision(*hero);
        // No frame runs after the strike, so callers see the pieces with their starting position
        // and velocity, before gravity has acted.
        return runtime->FindObjectsOfType<BreakPath>();
    }
    void ClearPieces() {
        for (BreakPath* piece : runtime->FindObjectsOfType<BreakPath>())
            runtime->Destroy(piece->gameObject());
        Frames(1);
    }
    engine::GameObject* level = nullptr;
};

// The velocity rows of a break with n rows: vx and the range of vy ([from, to), to itself drawn
// for the last row of five).
struct Row {
    float vx;
    int vyMin;
    int vyMax;  // included
};
// Keyed by the number of rows, which is half the number of pieces: 3 rows stand for 6 pieces, 4
// for 8 and 5 for 10.
const std::map<int, std::vector<Row>> ROWS = {
    {3, {{3, 11, 12}, {-3, 11, 12}, {0, 17, 19}}},
    {4, {{2, 15, 16}, {-2, 15, 16}, {2, 7, 8}, {-2, 7, 8}}},
    {5, {{2, 15, 16}, {-2, 15, 16}, {3, 9, 10}, {-3, 9, 10}, {0, 11, 18}}},
};

TEST_F(BrickPiecesTest, ThrowsTwoPiecesPerVelocityRow) {
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        AppUtils::Seed(seed);
        const std::vector<BreakPath*> pieces = Break();
        ASSERT_EQ(pieces.size() % 2, 0u);
        const int n = static_cast<int>(pieces.size() / 2);
        // Must be fatal, because looking up an unknown row count further down would throw.
        ASSERT_TRUE(ROWS.count(n)) << pieces.size() << " pieces";
        seen.insert(n);

        // Pieces come in pairs of one velocity, row after row.
        const std::vector<Row>& rows = ROWS.at(n);
        for (int i = 0; i < n; ++i) {
            // Relies on the pieces being listed in the order they were thrown. With three rows,
            // pieces 0 and 1 belong to the first row and 4 and 5 to the last.
            const Vec3 a = pieces[2 * i]->velocity, b = pieces[2 * i + 1]->velocity;
            EXPECT_EQ(a, b) << "row " << i;
            EXPECT_EQ(a.x, rows[i].vx) << "row " << i;
            EXPECT_EQ(a.y, std::floor(a.y));
            EXPECT_GE(a.y, rows[i].vyMin) << "row " << i;
            EXPECT_LE(a.y, rows[i].vyMax) << "row " << i;
            EXPECT_EQ(a.z, 0);
        }
        for (BreakPath* piece : pieces) {
            const engine::Transform& t = piece->transform();
            EXPECT_TRUE(piece->running);
            EXPECT_EQ(t.parent(), &level->transform());
            EXPECT_EQ(t.localPosition, Vec3(4.5f, 5.5f, 0));
            EXPECT_EQ(t.localScale, Vec3(BrickBreak::PIECE_SCALE, BrickBreak::PIECE_SCALE, 0));
            EXPECT_EQ(t.localRotation, std::floor(t.localRotation));
            EXPECT_GE(t.localRotation, 0);
            EXPECT_LT(t.localRotation, 360);
            EXPECT_EQ(piece->spriteRenderer->sprite(), "BrickBreak") << "a piece shows the brick's picture";
        }
        ClearPieces();
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5})) << "6, 8 and 10 pieces all happen";
}

TEST_F(BrickPiecesTest, PiecesFallThroughEverythingAndGoTwoSecondsAfterTheyStartMoving) {
    // Paused before the break, so the pieces exist but have not yet moved. The 30 frames that
    // follow must not use up their lifetime.
    game->state = GameState::PAUSE;
    std::vector<BreakPath*> pieces = Break();
    ASSERT_FALSE(pieces.empty());
    // Ground right below the brick does not stop them.
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->layer = 9;
    ground->transform().localPosition = {14.5f, 4.5f, 0};
    ground->AddComponent<engine::BoxCollider2D>();
    BreakPath* piece = pieces.front();
    engine::Weak<BreakPath> alive = piece;
    const Vec3 start = piece->transform().position();
    Frames(30);
    EXPECT_EQ(piece->transform().position(), start) << "frozen while the session is not in play";

    game->state = GameState::PLAY;
    const float vy = piece->velocity.y;
    Frames(1);
    // One frame lasts a sixtieth of a second, so a single moving frame adds a sixtieth of gravity
    // to the vertical speed.
    EXPECT_NEAR(piece->velocity.y, vy + game->gravity / 60.0f, 1e-4);
    Frames(119);  // the first moving frame plus 119: still flying
    ASSERT_TRUE(alive);
    EXPECT_LT(piece->transform().position().y, 4.0f);
    EXPECT_LT(piece->velocity.y, game->minVelocityY) << "no lower speed limit";
    // The 120 moving frames so far make up two seconds; this next one removes the pieces.
    Frames(1);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(runtime->FindObjectsOfType<BreakPath>().empty());
}

}  // namespace
