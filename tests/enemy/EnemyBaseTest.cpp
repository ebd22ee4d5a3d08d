#include <functional>

#include "enemy/EnemyFixture.hpp"
#include "engine/physics/CharacterController2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/world/EnemyChangeDirect.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/world/BaseBrick.hpp"

using namespace engine;

namespace {

class EnemyBaseTest : public EnemyFixture {
protected:
    void SetUp() override { Load("Base"); }

    // The shipped breakable brick with its middle at (x, y).
    BaseBrick& AddBrick(float x, float y) {
        GameObject* object = Make("BrickBreak");
        if (!object || !object->GetComponent<BaseBrick>()) throw std::runtime_error("no brick");
        object->transform().SetPosition({x, y, 0});
        return *object->GetComponent<BaseBrick>();
    }
};

TEST_F(EnemyBaseTest, AnEnemyNeverActivatedNeitherMovesNorFallsNorCounts) {
    AddCamera({24, 5.625f, -10});
    Enemy& idle = Get("Idle");  // in the air over the pit
    const Vec3 placed = idle.transform().position();
    EXPECT_EQ(idle.currentVelocity, Vec3(-2, 0, 0)) << "faces left with its walking velocity, still";
    EXPECT_EQ(idle.transform().localScale.x, -1);

    Seconds(5);
    EXPECT_EQ(idle.transform().position(), placed);
    EXPECT_FALSE(idle.died);
    EXPECT_EQ(scene->numKilledEnemy, 0);
    EXPECT_EQ(scene->score, 0);

    EXPECT_TRUE(idle.asleep()) << "out of the frame's passes until woken";

    // Outside PLAY even a running enemy stands still.
    idle.Run();
    EXPECT_FALSE(idle.asleep());
    scene->state = GameState::PAUSE;
    Seconds(1);
    EXPECT_EQ(idle.transform().position(), placed);
}

// An enemy killed before it was ever woken (a bumped brick, a bullet) still plays its death: it
// wakes for it.
TEST_F(EnemyBaseTest, AnEnemyKilledAsleepPlaysItsFlipAndFall) {
    AddCamera({24, 5.625f, -10});
    Enemy& idle = Get("Idle");
    ASSERT_TRUE(idle.asleep());
    const Vec3 placed = idle.transform().position();
    ASSERT_TRUE(idle.EnemyDie(1));
    EXPECT_FALSE(idle.asleep());
    Frames(10);
    EXPECT_GT(idle.transform().position().y, placed.y) << "thrown up";
    EXPECT_GT(idle.transform().position().x, placed.x) << "away from its killer";
}

// A running enemy that falls below the bottom edge of the screen goes at once and scores; one
// left out of the star ratio still counts as a kill.
TEST_F(EnemyBaseTest, AFallBelowTheScreenRemovesTheEnemyAndScores) {
    AddCamera({24, 5.625f, -10});
    Get("Edge").Run();     // right of the pit, walking in
    Get("Counted").Run();  // further right, left out of the star ratio
    struct Expect {
        const char* name;
        int kills, starKills;
    };
    for (const Expect& e : {Expect{"Edge", 1, 1}, Expect{"Counted", 2, 1}}) {
        SCOPED_TRACE(e.name);
        int frames = 0;
        while (Exists(e.name) && frames++ < 600) {
            EXPECT_EQ(scene->numKilledEnemy, e.kills - 1);
            Frames(1);
        }
        EXPECT_FALSE(Exists(e.name));
        EXPECT_EQ(scene->numKilledEnemy, e.kills) << "counted in the frame it went";
        EXPECT_EQ(scene->numKilledStarEnemy, e.starKills);
        EXPECT_EQ(scene->score, e.kills * Enemy::KILL_SCORE);
        EXPECT_TRUE(Heard(*scene, ESound::ENEMY_DIE));
    }
}

TEST_F(EnemyBaseTest, ActivationRunsFollowersInAChainUpToOneAlreadyRunning) {
    Enemy& runner = Get("Runner");
    runner.running = true;  // activated before, on its own
    Get("Tail2").EnemyDie(1);

    Get("Leader").Run();  // Leader -> Mid -> (Tail -> Leader, Tail2 dead, Runner -> Beyond)
    EXPECT_TRUE(Get("Leader").running);
    EXPECT_TRUE(Get("Mid").running);
    EXPECT_TRUE(Get("Tail").running) << "a follower's followers run too";
    EXPECT_FALSE(Get("Tail2").running) << "a dead follower is skipped";
    EXPECT_TRUE(runner.running);
    EXPECT_FALSE(Get("Beyond").running) << "the chain stops at an enemy already running";

    // A removed follower is skipped as well.
    runtime->Destroy(Get("Mid").gameObject());
    Frames(1);
    Get("Leader").Pause();
    EXPECT_TRUE(Get("Leader").RunAble());
    Get("Leader").Run();
    EXPECT_TRUE(Get("Leader").running);
}

// Every flip-and-fall death throws the enemy up and sideways upside down, counts once and lets
// it fall out of the level.
TEST_F(EnemyBaseTest, FlipAndFallThrowsTheEnemyByItsKiller) {
    struct Case {
        const char* killer;
        std::function<void(Enemy&)> kill;
        float throwX;
    };
    const Case cases[] = {
        {"bullet flying left", [](Enemy& e) { e.EnemyHitBullet(-1); }, -5},
        {"bullet flying right", [](Enemy& e) { e.EnemyHitBullet(1); }, 5},
        {"spikes", [](Enemy& e) { EXPECT_TRUE(e.EnemyDie(1)); }, 5},
        {"star",
         [this](Enemy& e) {
             TouchOnce(e, {-0.8f, 0}, 0, true);
         },
         5},
        {"bumped brick", [this](Enemy& e) { e.CollisionBrick(AddBrick(X(e), Y(e) - 1)); }, 5},
    };
    AddCamera({24, 5.625f, -10});
    const char* names[] = {"Leader", "Mid", "Tail", "Tail2", "Beyond"};
    int kills = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].killer);
        Enemy& enemy = Get(names[i]);
        cases[i].kill(enemy);
        ++kills;
        EXPECT_TRUE(enemy.died);
        EXPECT_TRUE(enemy.runEffectDie);
        EXPECT_EQ(enemy.currentVelocity, Vec3(cases[i].throwX, 10, 0));
        EXPECT_EQ(enemy.transform().localScale.y, -1) << "upside down";
        EXPECT_FALSE(enemy.GetCollider2D()->enabled());
        EXPECT_FALSE(enemy.character->enabled());
        EXPECT_EQ(scene->numKilledEnemy, kills);
        EXPECT_EQ(scene->score, kills * Enemy::KILL_SCORE);

        EXPECT_FALSE(enemy.EnemyDie(1)) << "a dead enemy is not killed twice";
        EXPECT_EQ(scene->numKilledEnemy, kills);
    }

    // They rise, then fall through the ground and are removed below the screen.
    Enemy& thrown = Get("Leader");
    const Vec3 start = thrown.transform().position();
    Seconds(0.3);
    EXPECT_GT(Y(thrown), start.y);
    EXPECT_LT(X(thrown), start.x);
    Seconds(3);
    for (const char* name : names) EXPECT_FALSE(Exists(name)) << name;
    EXPECT_EQ(scene->numKilledEnemy, kills) << "falling out after death is not another kill";
}

TEST_F(EnemyBaseTest, ABumpedBrickKillsWithinItsWidenedWidthElseTurnsAWalkerComingIn) {
    struct Case {
        float offset;  // of the enemy's middle from the brick's middle
        int direct;
        bool dies;
        int directAfter;
    };
    const Case cases[] = {
        {0, -1, true, -1},      {0.54f, -1, true, -1},
        {-0.54f, 1, true, 1},   {0.56f, -1, false, 1},  // right of it, walking in: turns
        {0.56f, 1, false, 1},                           // right of it, walking away
        {-0.56f, 1, false, -1}, {-0.56f, -1, false, -1},
    };
    BaseBrick& brick = AddBrick(10, 8);
    const char* names[] = {"Leader", "Mid", "Tail", "Tail2", "Runner", "Beyond", "Walker"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.offset);
        Enemy& enemy = Get(names[i]);
        if (enemy.direct != c.direct) enemy.ChangeDirect(nullptr);
        enemy.transform().SetPosition({10 + c.offset, 9, 0});
        enemy.CollisionBrick(brick);
        EXPECT_EQ(enemy.died, c.dies);
        EXPECT_EQ(enemy.direct, c.directAfter);
        EXPECT_EQ(enemy.transform().localScale.x, static_cast<float>(enemy.direct)) << "faces its way";
    }
}

TEST_F(EnemyBaseTest, AnEnemyStandingOnABrickStruckFromBelowIsThrownOff) {
    BaseBrick& brick = AddBrick(44.5f, 5.5f);
    Enemy& enemy = Get("Counted");
    enemy.transform().SetPosition({44.6f, 6.5f, 0});  // on the brick
    Frames(2);
    Player& hero = AddHero({44.5f, 4.5f, 0});
    hero.isBig = false;  // a small hero bumps the brick rather than breaking it
    brick.PlayerHeadCollision(hero);
    Frames(1);
    EXPECT_TRUE(enemy.died);
    EXPECT_EQ(enemy.currentVelocity.x, 5);
    EXPECT_EQ(scene->numKilledEnemy, 1);
}

TEST_F(EnemyBaseTest, AMarkerTurnsAnEnemyWalkingInOnceAndNeverOneWalkingAway) {
    Enemy& walker = Get("Walker");  // right of the marker, walking left into it
    Enemy& away = Get("Away");      // just left of the marker, inside it, walking left
    const float markerX = X(Get<EnemyChangeDirect>("Marker"));
    walker.Run();
    away.Run();
    int turns = 0;
    int last = walker.direct;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        turns += walker.direct != last ? 1 : 0;
        last = walker.direct;
        EXPECT_EQ(away.direct, -1);
    }
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(walker.direct, 1);
    EXPECT_EQ(walker.currentVelocity.x, 3) << "walks back at its own speed";
    EXPECT_GT(X(walker), markerX + 1);
    EXPECT_LT(X(away), markerX - 2);
}

TEST_F(EnemyBaseTest, TwoEnemiesThatMeetBothTurn) {
    Enemy& left = Get("Left");
    Enemy& right = Get("Right");
    left.ChangeDirect(nullptr);  // walks right, towards the other
    left.Run();
    right.Run();
    const float meeting = (X(left) + X(right)) / 2;
    Seconds(1);
    EXPECT_EQ(left.direct, -1);
    EXPECT_EQ(right.direct, 1);
    EXPECT_LT(X(left), meeting - 0.5f);
    EXPECT_GT(X(right), meeting + 0.5f);
}

// The hero's side of a contact decides: from above a stomp (or a star kill) and a bounce, from
// anywhere else a hurt (or a star kill, thrown right whatever the side).
TEST_F(EnemyBaseTest, HeroContactsStompHurtOrStarKillBySide) {
    struct Case {
        const char* side;
        Vec2 offset;
        float velocityY;
        bool star;
        bool died, squashed, bounced, hurt;
    };
    const Case cases[] = {
        {"top", {0, 0.9f}, -2, false, true, true, true, false},
        {"left", {-0.8f, 0}, 0, false, false, false, false, true},
        {"right", {0.8f, 0}, 0, false, false, false, false, true},
        {"below", {0, -0.9f}, 2, false, false, false, false, true},
        {"top, star", {0, 0.9f}, -2, true, true, false, true, false},
        {"left, star", {-0.8f, 0}, 0, true, true, false, false, false},
        {"right, star", {0.8f, 0}, 0, true, true, false, false, false},
        {"below, star", {0, -0.9f}, 2, true, true, false, false, false},
    };
    const char* names[] = {"Leader", "Mid", "Tail", "Tail2", "Runner", "Beyond", "Walker", "Away"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.side);
        Enemy& enemy = Get(names[i]);
        const Contact contact = TouchOnce(enemy, c.offset, c.velocityY, c.star);
        EXPECT_EQ(enemy.died, c.died);
        EXPECT_EQ(enemy.runEffectDie, c.died && !c.squashed);
        if (c.died && !c.squashed) {
            EXPECT_EQ(enemy.currentVelocity, Vec3(5, 10, 0)) << "thrown right";
        }
        if (c.squashed) {
            EXPECT_EQ(State(enemy), "NamDie");
        }
        EXPECT_EQ(contact.velocityY == BOUNCE, c.bounced);
        EXPECT_EQ(contact.hurt, c.hurt);
    }
    EXPECT_FALSE(TouchOnce(Get("Leader"), {-0.8f, 0}).hurt) << "a dead enemy hurts nobody";
}

TEST_F(EnemyBaseTest, ASquashedMushroomStaysHalfFadedForASecondThenGoes) {
    Enemy& enemy = Get("Beyond");
    TouchOnce(enemy, {0, 0.9f}, -2);
    ASSERT_TRUE(enemy.died);
    EXPECT_FALSE(enemy.GetCollider2D()->enabled());
    EXPECT_FLOAT_EQ(enemy.GetComponent<SpriteRenderer>()->GetAlpha(), 0.5f);
    EXPECT_EQ(scene->score, Enemy::KILL_SCORE);
    EXPECT_EQ(scene->numKilledEnemy, 1);
    const Vec3 at = enemy.transform().position();
    Seconds(0.9);
    ASSERT_TRUE(Exists("Beyond"));
    EXPECT_EQ(enemy.transform().position(), at) << "stays where it was";
    Seconds(0.2);
    EXPECT_FALSE(Exists("Beyond"));
    EXPECT_EQ(scene->numKilledEnemy, 1);
}

// GAME_PAUSE comes before the session changes state: only a pause while playing and a resume
// while paused count.
TEST_F(EnemyBaseTest, ThePauseRuleTellsAPauseAndAResumeFromStrayEvents) {
    struct Case {
        bool pause;
        GameState state;
        bool pausing, resuming;
    };
    const Case cases[] = {
        {true, GameState::PLAY, true, false},   {false, GameState::PAUSE, false, true},
        {true, GameState::PAUSE, false, false}, {false, GameState::PLAY, false, false},
        {true, GameState::READY, false, false}, {false, GameState::GAME_OVER, false, false},
        {false, GameState::WIN, false, false},
    };
    const Enemy& enemy = Get("Idle");
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state) * 10 + (c.pause ? 1 : 0));
        scene->state = c.state;
        const GamePauseEvent evt(c.pause);
        EXPECT_EQ(enemy.IsPausing(evt), c.pausing);
        EXPECT_EQ(enemy.IsResuming(evt), c.resuming);
    }
}

// The same rules through the level's own contacts: the hero's trigger meets the enemy's.
TEST_F(EnemyBaseTest, InTheLevelTheHeroLandingOnAMushroomSquashesItAndOneWalkingIntoItIsHurt) {
    Enemy& below = Get("Beyond");
    Player& jumper = AddHero({X(below), 6, 0});
    for (int frame = 0; frame < 90 && !below.died; ++frame) Frames(1);
    EXPECT_TRUE(below.died);
    EXPECT_EQ(State(below), "NamDie");
    EXPECT_GT(jumper.velocity.y, 0) << "bounced off it";
    EXPECT_FALSE(Hurt(jumper));

    Enemy& walker = Get("Counted");
    Player& stander = AddHero({X(walker) - 2.5f, 2.5f, 0});
    walker.Run();
    Seconds(1.5);
    EXPECT_TRUE(Hurt(stander));
    EXPECT_FALSE(walker.died);
}

}  // namespace
