#include "enemy/EnemyFixture.hpp"
#include "game/world/EnemyChangeDirect.hpp"
#include "game/enemy/EnemyRua.hpp"

using namespace engine;

namespace {

// The turtle's lane: Turtle, a clearAble marker, a Victim, a plain marker; a Swimmer beside a
// pit of water.
class WalkingShellTest : public EnemyFixture {
protected:
    void SetUp() override { Load("Shell"); }
    EnemyRua& turtle() { return Get<EnemyRua>("Turtle"); }
    static constexpr Vec2 STOMP_FROM_LEFT{-0.2f, 0.9f};
    static constexpr Vec2 SIDE_LEFT{-0.8f, 0};
    static constexpr Vec2 SIDE_RIGHT{0.8f, 0};
};

// One turtle taken through its states by a fresh hero each time.
TEST_F(WalkingShellTest, StompsAndSideTouchesTakeTheTurtleThroughShellKickAndStop) {
    struct Step {
        const char* what;
        Vec2 offset;
        float velocityY;
        bool inShell, isClear;
        float velocityX;
        bool hurt, bounced;
    };
    const Step steps[] = {
        {"walking, touched from the side, hurts", SIDE_LEFT, 0, false, false, -2, true, false},
        {"stomped: into the shell, still", STOMP_FROM_LEFT, -2, true, false, 0, false, true},
        {"stomped again: kicked away from the hero", STOMP_FROM_LEFT, -2, true, true, 12, false, true},
        {"stomped while sliding: stops", STOMP_FROM_LEFT, -2, true, false, 0, false, true},
        {"resting, touched from the right: kicked left, harmless", SIDE_RIGHT, 0, true, true, -12, false,
         false},
        {"sliding, touched from the side: hurts", SIDE_LEFT, 0, true, true, -12, true, false},
    };
    EnemyRua& rua = turtle();
    EXPECT_EQ(State(rua), "EnemyRuaRun");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const Contact contact = TouchOnce(rua, s.offset, s.velocityY);
        EXPECT_FALSE(rua.died);
        EXPECT_EQ(rua.inShell, s.inShell);
        EXPECT_EQ(rua.isClear, s.isClear);
        EXPECT_EQ(rua.currentVelocity.x, s.velocityX);
        EXPECT_EQ(contact.hurt, s.hurt);
        EXPECT_EQ(contact.velocityY == BOUNCE, s.bounced);
        if (s.inShell) {
            EXPECT_EQ(State(rua), "EnemyRuaInShell");
        }
        if (s.velocityX != 0) {
            EXPECT_EQ(rua.transform().localScale.x, s.velocityX > 0 ? 1 : -1) << "faces its way";
        }
    }
    EXPECT_EQ(scene->numKilledEnemy, 0);
}

// Kicked four seconds after the first stomp, the shell slides through the clearAble marker,
// throws the enemy it meets its own way and walks again one second later, still moving; a walking
// turtle turns at every marker.
TEST_F(WalkingShellTest, AKickedShellKillsWhatItMeetsPassesClearAbleMarkersAndWalksAgainOnTime) {
    EnemyRua& rua = turtle();
    Enemy& victim = Get("Victim");
    const float passX = X(Get<EnemyChangeDirect>("PassMarker"));
    rua.Run();
    TouchOnce(rua, STOMP_FROM_LEFT, -2);
    Seconds(4);
    ASSERT_TRUE(rua.inShell);
    TouchOnce(rua, SIDE_LEFT);  // kicked to the right
    ASSERT_TRUE(rua.isClear);

    Seconds(0.9);
    EXPECT_GT(X(rua), passX + 1) << "passed the clearAble marker";
    EXPECT_EQ(rua.direct, 1);
    EXPECT_TRUE(victim.died);
    EXPECT_EQ(victim.currentVelocity.x, 5) << "thrown the shell's way";
    EXPECT_TRUE(victim.runEffectDie);
    EXPECT_EQ(scene->numKilledEnemy, 1);
    EXPECT_TRUE(rua.isClear);

    Seconds(0.15);  // five seconds after the first stomp
    EXPECT_FALSE(rua.inShell);
    EXPECT_FALSE(rua.isClear);
    EXPECT_EQ(rua.currentVelocity.x, 2) << "walks on the way it slid";
    EXPECT_EQ(State(rua), "EnemyRuaRun");

    Seconds(3);
    EXPECT_EQ(rua.direct, -1) << "the plain marker turned the walking turtle";
    Seconds(6);
    EXPECT_EQ(rua.direct, 1) << "walking, it turns at the clearAble marker too";
    EXPECT_GT(X(rua), passX);
}

TEST_F(WalkingShellTest, AShellStoppedByTheClockOfADeadTurtleNeitherWalksNorChangesItsLook) {
    EnemyRua& rua = turtle();
    TouchOnce(rua, STOMP_FROM_LEFT, -2);
    rua.EnemyHitBullet(1);
    scene->state = GameState::PAUSE;  // holds the dead turtle on screen while the clock runs
    Seconds(5.5);
    EXPECT_EQ(State(rua), "EnemyRuaInShell");
    EXPECT_EQ(rua.currentVelocity, Vec3(5, 10, 0));
}

TEST_F(WalkingShellTest, ATurtleTouchingWaterIsRemovedAtOnceAndScores) {
    Enemy& swimmer = Get("Swimmer");
    swimmer.Run();
    float lastY = Y(swimmer);
    for (int frame = 0; frame < 300 && Exists("Swimmer"); ++frame) {
        lastY = Y(swimmer);
        Frames(1);
    }
    EXPECT_FALSE(Exists("Swimmer"));
    EXPECT_GT(lastY, 1.5f) << "went at the water's surface, not at the bottom of the screen";
    EXPECT_EQ(scene->numKilledEnemy, 1);
    EXPECT_EQ(scene->score, Enemy::KILL_SCORE);
}

}  // namespace
