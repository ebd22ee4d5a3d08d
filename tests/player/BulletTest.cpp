/*
 * Fires bullets through the player's own FireClick and steps the game frame by frame to check how
 * they fly, hop, hit and vanish. FireFrom prepares the hero, shoots and hands back the single
 * bullet, and the tests put obstacles, zones or a pause in its way. The game can destroy a bullet
 * during a frame, so the tests hold it through a Weak pointer and their loops ask Alive before
 * going on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Rigidbody2D.hpp"
#include "game/player/Bullet.hpp"
#include "player/PlayerFixture.hpp"

using namespace player_test;

namespace {

class BulletTest : public PlayerFixture {
protected:
    // A shooting hero standing at x, facing `direct`, fires once.
    Bullet* FireFrom(float x, int direct) {
        // Measured on each call, because the growth below makes the hero taller and a second shot
        // in the same test must start from the taller box.
        const engine::Bounds box = player->GetCollider2D()->bounds();
        PlaceHero(x, GROUND_TOP + (box.Max().y - box.Min().y) / 2, 3);
        // The order matters: a small hero only grows from its first item, so the shooting power
        // has to come second.
        player->EatSkill(BrickSkill::SkillType::BIG, false, true);
        player->EatSkill(BrickSkill::SkillType::BULLET, false, true);
        player->direct = direct;
        player->FireClick();
        auto shots = runtime->FindObjectsOfType<Bullet>();
        // Null unless exactly one bullet exists, so a test that fires again must first be rid of
        // its earlier shot.
        return shots.size() == 1 ? shots[0] : nullptr;
    }
    bool Alive(const engine::Weak<Bullet>& b) const { return b.Get() != nullptr; }
};

TEST_F(BulletTest, ABulletHopsAlongFlatGroundAtSixUnitsUpAndFallsNoFasterThanSix) {
    engine::Weak<Bullet> shot = FireFrom(START_X, 1);
    ASSERT_TRUE(Alive(shot));
    const float x0 = shot->transform().position().x;
    float highest = 0, lowest = 0;
    int bounces = 0;
    float previous = 0;
    for (int i = 0; i < 60 && Alive(shot); ++i) {
        Frame();
        const float vy = shot->velocity.y;
        highest = std::max(highest, vy);
        lowest = std::min(lowest, vy);
        // Gravity only lowers the speed, by 30 * FRAME = 0.5 a frame, so a rise of more than 5
        // between two frames is a bounce, for example from -6 to 5.5.
        if (vy > previous + 5) ++bounces;
        previous = vy;
    }
    ASSERT_TRUE(Alive(shot)) << "flat ground does not remove it";
    EXPECT_NEAR(highest, 6 - 30 * FRAME, 1e-4) << "bounced at 6, less this frame's gravity";
    EXPECT_GE(lowest, -6);
    // A hop at 6 up under gravity 30 lasts 2 * 6 / 30 = 0.4 s, or 24 frames, so 60 frames leave
    // room for two bounces.
    EXPECT_GE(bounces, 2);
    EXPECT_NEAR(shot->transform().position().x - x0, 15, 0.05f) << "a second at 15 units/s";
    EXPECT_GE(shot->GetComponent<engine::BoxCollider2D>()->bounds().Min().y, GROUND_TOP - 0.03f);
}

TEST_F(BulletTest, AWallRemovesTheBullet) {
    engine::Weak<Bullet> shot = FireFrom(WALL_LEFT - 3, 1);
    ASSERT_TRUE(Alive(shot));
    // 3 units at 15 units/s take 12 frames, well within these 30.
    for (int i = 0; i < 30 && Alive(shot); ++i) Frame();
    EXPECT_FALSE(Alive(shot));
}

TEST_F(BulletTest, AnEnemyIsHitInTheBulletsDirectionAndTheBulletGoes) {
    for (int direct : {1, -1}) {
        SCOPED_TRACE(direct);
        engine::GameObject* o =
            MakeBox("Enemy", "Enemy", {START_X + 6 + 3.0f * direct, 2.5f}, {0.9f, 0.9f}, true);
        o->layer = 0;
        o->AddComponent<engine::Rigidbody2D>();
        auto* enemy = o->AddComponent<RecordingEnemy>();
        engine::Weak<Bullet> shot = FireFrom(START_X + 6, direct);
        for (int i = 0; i < 30 && Alive(shot); ++i) Frame();
        EXPECT_FALSE(Alive(shot));
        EXPECT_EQ(enemy->hitDirect, direct);
        // The struck enemy goes and a frame passes, so the shot to the left meets only its own
        // target.
        runtime->Destroy(o);
        Frame();
    }
}

TEST_F(BulletTest, PauseFreezesTheBulletAndPlayResumesIt) {
    engine::Weak<Bullet> shot = FireFrom(START_X, 1);
    Frames(10);
    game->state = GameState::PAUSE;
    const engine::Vec3 at = shot->transform().position();
    const engine::Vec3 v = shot->velocity;
    Frames(30);
    ASSERT_TRUE(Alive(shot));
    // Compared exactly: a paused bullet must not drift at all, and it keeps its speed for play to
    // carry on from.
    EXPECT_EQ(shot->transform().position(), at);
    EXPECT_EQ(shot->velocity, v);
    game->state = GameState::PLAY;
    Frame();
    EXPECT_GT(shot->transform().position().x, at.x);
}

TEST_F(BulletTest, TheHerosOwnCollidersAndTheCameraAreaNeverStopOrBounceIt) {
    // The camera's trigger area covers the whole yard, and the shot starts inside the hero.
    MakeBox("CameraCollider", "CameraCollider", {10, 6}, {40, 12}, true)->layer = 0;
    Frames(2);
    engine::Weak<Bullet> shot = FireFrom(START_X, 1);
    ASSERT_TRUE(Alive(shot));
    Frame();
    // A bounce would leave the speed at 5.5 after this frame, so a negative one rules it out.
    EXPECT_LT(shot->velocity.y, 0) << "no bounce off the hero";
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_TRUE(Alive(shot));
}

TEST_F(BulletTest, SomethingSolidTouchedInTheAirRemovesTheBulletUnlessItLands) {
    engine::Weak<Bullet> shot = FireFrom(START_X, 1);
    Frames(3);
    ASSERT_TRUE(Alive(shot));
    // A ledge over the bullet's path, low enough for the top of a hop to touch and high enough
    // for the front sensor to pass under it.
    const engine::Vec3 at = shot->transform().position();
    // The underside is 1 unit above the ground. A hop lifts the bullet by about 6 * 6 / (2 * 30) =
    // 0.6, which brings its top up to the ledge.
    MakeBox("Ledge", "Untagged", {at.x + 2, GROUND_TOP + 1.25f}, {3, 0.5f}, false);
    for (int i = 0; i < 60 && Alive(shot); ++i) Frame();
    EXPECT_FALSE(Alive(shot));
}

TEST_F(BulletTest, ZonesPickupsAndMarkersNeitherStopNorBounceIt) {
    // Triggers the bullet flies through: every shipped level is covered by music zones, and its
    // path crosses coins, items, turn markers, hidden bricks, water zones and enemy shots.
    struct Case {
        const char* tag;
        int layer;
    };
    for (const Case& c : {Case{"MusicArea", 0}, Case{"SeaCollider", 4}, Case{"Coin", 0}, Case{"Skill", 0},
                          Case{"Untagged", 0}, Case{"HideBrick", 9}, Case{"Water", 4}}) {
        SCOPED_TRACE(c.tag);
        engine::Weak<Bullet> shot = FireFrom(START_X, 1);
        ASSERT_TRUE(Alive(shot));
        const float x0 = shot->transform().position().x;
        // From just ahead of the hero to the wall, from the ground to above the highest hop.
        engine::GameObject* zone = MakeBox(c.tag, c.tag, {(START_X + 1 + WALL_LEFT) / 2, GROUND_TOP + 1.5f},
                                           {WALL_LEFT - START_X - 1, 3}, true);
        zone->layer = c.layer;
        float highest = 0;
        for (int i = 0; i < 60 && Alive(shot); ++i) {
            Frame();
            highest = std::max(highest, shot->velocity.y);
        }
        ASSERT_TRUE(Alive(shot));
        EXPECT_NEAR(shot->transform().position().x - x0, 15, 0.05f) << "flew on at 15 units/s";
        EXPECT_NEAR(highest, 6 - 30 * FRAME, 1e-4) << "hopped as on open ground, and only off the ground";
        // This shot is still flying, and FireFrom would return null in the next case if it found
        // two.
        runtime->Destroy(shot->gameObject());
        runtime->Destroy(zone);
        Frame();
    }
}

TEST_F(BulletTest, FiredLeftItTurnsSoItsFrontSensorLeads) {
    engine::Weak<Bullet> shot = FireFrom(START_X + 5, -1);
    ASSERT_TRUE(Alive(shot));
    EXPECT_EQ(shot->velocity.x, -15);
    // A negative x scale mirrors the children too, which carries the DestroyBullet sensor round to
    // the left side.
    EXPECT_LT(shot->transform().localScale.x, 0);
    engine::Transform* front = shot->transform().Find("DestroyBullet");
    ASSERT_NE(front, nullptr);
    EXPECT_LT(front->position().x, shot->transform().position().x);
}

}  // namespace
