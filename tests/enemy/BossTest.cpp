/*
 * Tests the bosses in a running level: how they lose hit points, blink, die, drive the session's
 * boss bar and, for the second kind, fire. Woken puts a boss on a route, registers it with the
 * session and starts it; the parameterised fixtures then run one test body over several ways to
 * hit, kill or shoot. Time moves through Frames and Seconds, and steps such as 0.75 + 0.76 or 2.95
 * + 0.1 put checks just before and just after a deadline.
 */
#include <functional>

#include "enemy/LevelEnemyFixture.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "game/enemy/Boss.hpp"
#include "game/enemy/Boss2.hpp"
#include "game/enemy/Boss2Bullet.hpp"

using engine::Vec3;

namespace {

// A boss woken on a long route 20 units up, known to the session, with the hero far below it.
class BossTest : public LevelEnemyFixture {
public:
    // The id and the route are set before the first frame, in which the boss starts up and takes
    // its full blood as the total; Run comes after that frame and sends it on its way. The kind
    // may name a derived boss such as "Boss2", which is still returned as a Boss.
    Boss& Woken(const std::string& kind, const std::vector<Vec3>& route) {
        Boss& boss = Place<Boss>(kind, {0, 20, 0});
        boss.bossId = 7;
        boss.moveSteps = Route(route);
        game->listBoss.emplace_back(&boss);
        Frames(1);
        boss.Run();
        return boss;
    }
    // Built by a member initialiser, which runs before SetUp, so the base fixture must already be
    // able to place objects when its constructor ends. At 18 units below the boss, this hero meets
    // nothing by accident.
    Player& hero = Hero({0, 2, 0});
};

TEST_F(BossTest, StartsWithAFullBarAndItsFlapState) {
    Boss& boss = Place<Boss>("Boss", {0, 20, 0});
    // Set before the first frame because totalBlood is taken from it there; a later change would
    // leave the bar measured against the old total.
    boss.blood = 6;
    Frames(1);
    EXPECT_EQ(boss.totalBlood, 6);
    EXPECT_EQ(boss.animator->currentState(), "BossFlap");
    EXPECT_EQ(boss.gameObject()->transform().parent()->gameObject().tag, "Boss") << "found by the session";
    EXPECT_EQ(boss.gameObject()->tag, "Enemy") << "met by the hero as an enemy";
}

// Drawn in a level as a polyline with its class: the session finds it by the root's tag, and the
// boss on the child takes the map's fields and the polyline's points as its route.
TEST_F(BossTest, ABossDrawnInALevel) {
    engine::GameObject& level = BuildLevel("Routes");
    engine::GameObject* root = engine::GameObject::FindWithTag("Boss");
    ASSERT_NE(root, nullptr);
    auto* boss = root->GetComponentInChildren<Boss2>();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->bossId, 3);
    EXPECT_EQ(boss->blood, 4);
    EXPECT_EQ(boss->timeBetweenFire, 2.5f);
    EXPECT_EQ(Positions(boss->moveSteps), PathPoints(level, "Enemies", 5));
    Frames(1);
    EXPECT_EQ(boss->totalBlood, 4);
}

TEST_F(BossTest, AHeroLandingOnItTakesOneHitPointAndBounces) {
    Boss& boss = Woken("Boss", {{0, 20, 0}, {60, 20, 0}});
    Player& landing = DroppedHero(boss.transform().position() + Vec3{0.5f, 2, 0});
    EXPECT_TRUE(Bounced(landing, 1));
    EXPECT_EQ(boss.blood, 9);
    EXPECT_FALSE(IsHurt(landing));
}

// One way to take a single hit point. The name becomes the end of the test's name, so GoogleTest
// needs it to be unique and made of letters and digits.
struct HitCase {
    const char* name;
    std::function<void(Boss&, Player&)> hit;
};

class BossHitTest : public BossTest, public ::testing::WithParamInterface<HitCase> {};

// Ten hits, each once the blink of the one before is over; one during a blink is lost.
TEST_P(BossHitTest, TenHitsAtLeastABlinkApartWearItDown) {
    Boss& boss = Woken("Boss", {{0, 20, 0}, {60, 20, 0}});
    // From 10 hit points, nine hits leave 9 down to 1. The tenth is given after the loop because
    // it ends the boss and scores.
    for (int left = 9; left >= 1; --left) {
        GetParam().hit(boss, hero);
        EXPECT_EQ(boss.blood, left);
        EXPECT_TRUE(boss.isNotDie);
        // The blink lasts 1.5 s: 0.75 s is halfway through, and the further 0.76 s ends at 1.51 s,
        // just after it.
        Seconds(0.75);
        GetParam().hit(boss, hero);
        EXPECT_EQ(boss.blood, left) << "blinking, it cannot be hurt";
        Seconds(0.76);
        EXPECT_FALSE(boss.isNotDie);
        EXPECT_EQ(boss.GetComponent<engine::SpriteRenderer>()->GetAlpha(), 1);
    }
    EXPECT_EQ(game->score, 0);
    GetParam().hit(boss, hero);
    EXPECT_EQ(boss.blood, 0);
    EXPECT_TRUE(boss.died);
    EXPECT_EQ(game->score, 1000);
    EXPECT_EQ(game->numKilledEnemy, 0) << "a worn-down boss is no enemy kill";
    EXPECT_TRUE(game->listBoss.empty());
    EXPECT_GT(boss.transform().localScale.y, 0) << "not turned over";
    EXPECT_TRUE(boss.GetCollider2D()->enabled());

    // A hit on a dead boss must change nothing, or the blood would fall to -1 and the 1000 points
    // could be paid twice.
    GetParam().hit(boss, hero);
    EXPECT_EQ(boss.blood, 0);
    EXPECT_EQ(game->score, 1000);
    const Vec3 at = boss.transform().position();
    Seconds(0.5);
    EXPECT_LT(boss.transform().position().y, at.y) << "it drops from where it was hit";
    Seconds(4);
    EXPECT_EQ(Count<Boss>(), 0) << "removed below the screen";
}

TEST_P(BossHitTest, BlinksToHalfAlphaWhileUnhurtable) {
    Boss& boss = Woken("Boss", {{0, 20, 0}, {60, 20, 0}});
    GetParam().hit(boss, hero);
    auto* sprite = boss.GetComponent<engine::SpriteRenderer>();
    float lowest = 1;
    int fadesDown = 0;
    float last = 1;
    bool falling = false;
    // The 88 frames end while the boss is still unhurtable; the three frames after the loop carry
    // it past the end of the blink.
    for (int frame = 0; frame < 88; ++frame) {
        Frames(1);
        const float alpha = sprite->GetAlpha();
        lowest = std::min(lowest, alpha);
        EXPECT_GE(alpha, 0.5f - 1e-4f);
        EXPECT_TRUE(boss.isNotDie) << "unhurtable for the whole 1.5 s, frame " << frame;
        // Counts the frame in which the alpha starts to drop, not each frame of the drop, so a
        // whole fade adds one.
        if (alpha < last && !falling) ++fadesDown;
        falling = alpha < last;
        last = alpha;
    }
    EXPECT_NEAR(lowest, 0.5f, 0.01f);
    EXPECT_EQ(fadesDown, 3) << "five fades of 0.3 s: down, up, down, up, down";
    Frames(3);
    EXPECT_EQ(sprite->GetAlpha(), 1);
    EXPECT_FALSE(boss.isNotDie);
}

// The argument of EnemyHitBullet is not an amount of damage: -1 here and 1 in the boss bar test
// both cost one hit point.
INSTANTIATE_TEST_SUITE_P(Roads, BossHitTest,
                         ::testing::Values(HitCase{"Stomp", [](Boss& b, Player& p) { b.PlayerJumpOnTop(p); }},
                                           HitCase{"Bullet", [](Boss& b, Player&) { b.EnemyHitBullet(-1); }}),
                         [](const auto& test) { return std::string(test.param.name); });

// The session's boss bar: full and hidden at the start, shown by the first hit, then 9/10 ... 0.
TEST_F(BossTest, HitsLowerTheSessionsBossBar) {
    engine::GameObject& view = Marker("ViewBossBlood", {});
    // Hidden by hand and checked again after Woken, so a boss that shows the bar merely by waking
    // up is caught.
    view.SetActive(false);
    game->viewBossBlood = &view;
    game->bossBloodProgress = Marker("BossBloodProgress", {}).AddComponent<engine::Image>();
    Boss& boss = Woken("Boss", {{0, 20, 0}, {60, 20, 0}});
    EXPECT_EQ(game->bossBloodProgress->fillAmount, 1);
    EXPECT_FALSE(view.activeSelf());
    for (int left = 9; left >= 0; --left) {
        boss.EnemyHitBullet(1);
        EXPECT_TRUE(view.activeSelf());
        EXPECT_FLOAT_EQ(game->bossBloodProgress->fillAmount, left / 10.0f);
        // Longer than the 1.5 s blink; a hit given sooner would be ignored and the bar would stay
        // a step behind.
        Seconds(1.6);
    }
}

struct DeathCase {
    const char* name;
    std::function<void(Boss&, Player&)> kill;
};

class BossDeathTest : public BossTest, public ::testing::WithParamInterface<DeathCase> {};

// A star, a bumped brick or spikes end a boss at once by the common flip-and-fall, for 100.
TEST_P(BossDeathTest, EndsItForAHundredNotAThousand) {
    Boss& boss = Woken("Boss", {{0, 20, 0}, {60, 20, 0}});
    Seconds(1);
    // The boss still has all ten hit points here, so these deaths do not depend on how worn down
    // it is.
    GetParam().kill(boss, hero);
    EXPECT_TRUE(boss.died);
    EXPECT_EQ(game->score, 100);
    EXPECT_EQ(game->numKilledEnemy, 1);
    EXPECT_TRUE(game->listBoss.empty());
    EXPECT_LT(boss.transform().localScale.y, 0) << "turned over";
    EXPECT_FALSE(IsHurt(hero));
    const float x = boss.transform().position().x;
    Seconds(0.5);
    // 2.5 units in half a second is a throw of 5 units a second to the right.
    EXPECT_NEAR(boss.transform().position().x, x + 2.5f, 0.05f) << "thrown right, off its route";
}

INSTANTIATE_TEST_SUITE_P(
    Roads, BossDeathTest,
    ::testing::Values(DeathCase{"StarFromAbove",
                                [](Boss& b, Player& p) {
                                    // A hero falling from above would otherwise land on the boss
                                    // for one hit point; the star has to take precedence over
                                    // that.
                                    p.isStar = true;
                                    p.transform().SetPosition(b.transform().position() + Vec3{0, 1.5f, 0});
                                    p.velocity.y = -5;
                                    b.PlayerCollision(p);
                                }},
                      DeathCase{"StarFromTheSide",
                                [](Boss& b, Player& p) {
                                    p.isStar = true;
                                    p.transform().SetPosition(b.transform().position() + Vec3{-1.5f, 0, 0});
                                    b.PlayerCollision(p);
                                }},
                      DeathCase{"BrickOrSpikes", [](Boss& b, Player&) { b.EnemyDie(1); }}),
    [](const auto& test) { return std::string(test.param.name); });

// The order of the route's points decides which way the boss flies, and the sign of velocityX must
// agree with it.
struct ShotCase {
    const char* name;
    std::vector<Vec3> route;
    float velocityX;
};

class BossShotTest : public BossTest, public ::testing::WithParamInterface<ShotCase> {};

// Every 4 s (3 s, then 1 s in its firing pose) a shot the way it flies, gone 1.5 s later.
TEST_P(BossShotTest, ShootsTheWayItFliesAndTheShotVanishesAfterOneAndAHalfSeconds) {
    Boss& boss = Woken("Boss2", GetParam().route);
    EXPECT_EQ(boss.animator->currentState(), "BossRun");
    // Seconds since Run: no shot at 2.95, the first by 3.05, back to the running pose at 4.05, the
    // shot still there at 4.45 and gone at 4.55.
    Seconds(2.95);
    EXPECT_EQ(Count<Boss2Bullet>(), 0);
    Seconds(0.1);
    ASSERT_EQ(Count<Boss2Bullet>(), 1);
    EXPECT_EQ(boss.animator->currentState(), "BossFire");
    // Valid only while the shot exists, so once it is due to vanish the test goes by the count
    // alone.
    Boss2Bullet& shot = *runtime->FindObjectsOfType<Boss2Bullet>()[0];
    EXPECT_EQ(shot.velocity, Vec3(GetParam().velocityX, 0, 0));
    EXPECT_EQ(shot.transform().localScale.x > 0, GetParam().velocityX > 0);
    EXPECT_EQ(shot.transform().position().x > boss.transform().position().x, GetParam().velocityX > 0)
        << "it leaves from the boss's front";
    const Vec3 at = shot.transform().position();
    Seconds(1);
    ExpectNear(shot.transform().position(), at + Vec3{GetParam().velocityX, 0, 0}, 0.01f);
    EXPECT_EQ(boss.animator->currentState(), "BossRun");
    Seconds(0.4);
    EXPECT_EQ(Count<Boss2Bullet>(), 1);
    Seconds(0.1);
    EXPECT_EQ(Count<Boss2Bullet>(), 0);
    // This reaches 6.95 s without a new shot, and the next step reaches 7.05 s, just past the
    // second one due at 7 s.
    Seconds(2.4);
    EXPECT_EQ(Count<Boss2Bullet>(), 0);
    Seconds(0.1);
    EXPECT_EQ(Count<Boss2Bullet>(), 1) << "the next one, 4 s after the first";
}

INSTANTIATE_TEST_SUITE_P(Facings, BossShotTest,
                         ::testing::Values(ShotCase{"FlyingRight", {{0, 20, 0}, {60, 20, 0}}, 15},
                                           ShotCase{"FlyingLeft", {{60, 20, 0}, {0, 20, 0}}, -15}),
                         [](const auto& test) { return std::string(test.param.name); });

struct ShotHitCase {
    const char* name;
    bool star, blinking, hurt;
};

class BossShotHitTest : public BossTest, public ::testing::WithParamInterface<ShotHitCase> {};

// A shot that meets the hero goes; it hurts one without the star that is not blinking.
TEST_P(BossShotHitTest, AShotMeetingTheHeroGoes) {
    hero.isStar = GetParam().star;
    hero.isNotDie = GetParam().blinking;
    // The shot starts 3 units to the left at the hero's height. At 15 units a second it arrives in
    // 0.2 s, within the 0.3 s waited and well before the 1.5 s after which it would vanish anyway,
    // so its absence means that it met the hero.
    Boss2Bullet& shot = Place<Boss2Bullet>("Boss2Bullet", {-3, 2, 0});
    Frames(1);
    shot.Fire(1);
    Seconds(0.3);
    EXPECT_EQ(IsHurt(hero), GetParam().hurt);
    EXPECT_EQ(Count<Boss2Bullet>(), 0);
}

INSTANTIATE_TEST_SUITE_P(Heroes, BossShotHitTest,
                         ::testing::Values(ShotHitCase{"Plain", false, false, true},
                                           ShotHitCase{"WithStar", true, false, false},
                                           ShotHitCase{"Blinking", false, true, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(BossTest, FiresNothingWhilePaused) {
    Woken("Boss2", {{0, 20, 0}, {60, 20, 0}});
    Seconds(1);
    PauseGame();
    // Paused 1 s after waking, the boss has its first shot due 2 s later; 5 s would be ample if
    // its timer kept running.
    Seconds(5);
    EXPECT_EQ(Count<Boss2Bullet>(), 0);
}

TEST_F(BossTest, ADeadBossFiresNoMore) {
    Boss& boss = Woken("Boss2", {{0, 20, 0}, {60, 20, 0}});
    Seconds(1);
    boss.EnemyDie(1);
    // The boss dies 1 s after waking, so this wait runs to 5 s, past the 3 s mark where its first
    // shot would have come.
    Seconds(4);
    EXPECT_EQ(Count<Boss2Bullet>(), 0);
}

}  // namespace
