/*
 * Checks what happens when the hero touches things: enemies, items, coins, water, bricks and music
 * zones, and what its power-ups then allow. One table test calls the pure side-of-contact function
 * directly. The others place a box or prefab on or near the hero in the fixture's yard, run frames
 * so that the contact is noticed, and read the result from the player, the game's counters and the
 * scene. Where a test is not about picking an item up, it calls EatSkill directly and skips the
 * contact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/PrefabLoader.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/data/GameSettings.hpp"
#include "game/ui/SoundManager.hpp"
#include "game/world/BrickCoin.hpp"
#include "game/world/MusicArea.hpp"
#include "game/world/Skill.hpp"
#include "player/PlayerFixture.hpp"

using engine::Bounds;
using engine::Key;
using namespace player_test;
using Direct = BaseSprite::CollisionDirect;

namespace {

TEST(PlayerCollisionDirectTest, SideOfAContactFromTheTwoBoxes) {
    // Boxes are centre and size, so this enemy spans -0.5 to 0.5 across and 0 to 1 up. In the
    // first case the hero's bottom is at 0.6 and its left edge at 0.3: it overlaps by 0.4 in
    // height but only 0.2 in width, and still counts as a stomp because it is falling. The fourth
    // case has its bottom at 0.1, and its overlap of 0.9 is more than 1/1.2, about 0.83.
    const Bounds enemy{{0, 0.5f}, {1, 1}};
    struct Case {
        const char* name;
        Bounds hero;
        float vy;
        bool onGround;
        Direct expected;
    };
    // Ordered comparisons with NaN are false, so the answer for such a box hangs on the order of
    // the function's tests. The last case pins it to TOP.
    const float nan = std::nanf("");
    const Case cases[] = {
        {"falling onto it with a deep overlap is a stomp", {{0.7f, 1.1f}, {0.8f, 1}}, -5, false, Direct::TOP},
        {"the same overlap standing on ground is a side contact",
         {{0.7f, 1.1f}, {0.8f, 1}},
         -5,
         true,
         Direct::RIGHT},
        {"the same overlap rising is a side contact", {{-0.7f, 1.1f}, {0.8f, 1}}, 3, false, Direct::LEFT},
        {"an overlap deeper than 1/1.2 of its height is not a stomp",
         {{0.3f, 0.6f}, {0.8f, 1}},
         -5,
         false,
         Direct::RIGHT},
        {"coming down just on its top", {{0.2f, 1.49f}, {0.8f, 1}}, -5, false, Direct::TOP},
        {"resting on its top", {{0.2f, 1.49f}, {0.8f, 1}}, 0, true, Direct::TOP},
        {"below it is a head hit", {{0.1f, -0.49f}, {0.8f, 1}}, 4, false, Direct::BOTTOM},
        {"walking into its right side", {{0.89f, 0.51f}, {0.8f, 1}}, 0, true, Direct::RIGHT},
        {"walking into its left side", {{-0.89f, 0.51f}, {0.8f, 1}}, 0, true, Direct::LEFT},
        {"an unmeasurable box counts as on top", {{nan, 0.5f}, {0.8f, 1}}, 0, true, Direct::TOP},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Player::CollisionDirectOf(c.hero, enemy, c.vy, c.onGround), c.expected) << c.name;
    }
}

class PlayerContactTest : public PlayerFixture {
protected:
    // An item tagged "Skill" on the hero.
    Skill* DropSkill(BrickSkill::SkillType type, bool eatAble = true) {
        // The item is centred on the hero, so they overlap from the next frame on without the hero
        // having to move.
        const engine::Vec3 at = HeroPos();
        engine::GameObject* o = MakeBox("Skill", "Skill", {at.x, at.y}, {0.8f, 0.8f}, true);
        o->layer = 0;
        auto* skill = o->AddComponent<Skill>();
        skill->skillType = type;
        skill->eatAble = eatAble;
        return skill;
    }
    // Goes the whole way through the contact. The item is removed once eaten, so no pointer to it
    // is handed back.
    void Eat(BrickSkill::SkillType type) {
        DropSkill(type);
        Frame();
    }
    engine::SpriteRenderer* Sprite() const {
        return player->gameObject()->GetComponent<engine::SpriteRenderer>();
    }
    std::string Animation() const {
        return player->gameObject()->GetComponent<engine::Animator>()->currentState();
    }
};

TEST_F(PlayerContactTest, PowerUpsGrowTheHeroThenLetItShootAndEachScores100) {
    using T = BrickSkill::SkillType;
    struct Case {
        const char* name;
        T first, second;
    };
    for (const Case& c :
         {Case{"two shooting items", T::BULLET, T::BULLET}, Case{"two grow items", T::BIG, T::BIG},
          Case{"grow then shoot", T::BIG, T::BULLET}}) {
        SCOPED_TRACE(c.name);
        // The cases share one hero, so each starts by making it small again. The score is not
        // reset, which is why it is read as a base below.
        player->isBig = player->isBullet = false;
        player->currentScale = player->normalScale;
        Frames(3);
        const int score = game->score;
        Eat(c.first);
        EXPECT_TRUE(player->isBig);
        // This holds for the BULLET item as well: in the first case it takes two of them to be
        // able to shoot.
        EXPECT_FALSE(player->isBullet) << "a small hero only grows";
        EXPECT_TRUE(player->isNotDie);
        // The protection that comes with growing has to be over by now; 40 frames are about 0.67
        // s.
        Frames(40);
        EXPECT_NEAR(player->transform().localScale.y, 1.5f, 1e-4);
        EXPECT_NEAR(player->transform().localScale.x, 1, 1e-4) << "the width stays";
        EXPECT_NEAR(HeroBottom(), GROUND_TOP, 0.03f) << "grows upward from its feet";
        EXPECT_FALSE(player->isNotDie);
        Eat(c.second);
        EXPECT_TRUE(player->isBullet);
        EXPECT_EQ(game->score, score + 200);
        EXPECT_EQ(runtime->FindAllWithTag("Skill").size(), 0u) << "eaten items are removed";
    }
}

TEST_F(PlayerContactTest, AnItemNotYetEatableStaysAndGivesNothing) {
    Frames(3);
    DropSkill(BrickSkill::SkillType::BIG, false);
    Frames(3);
    EXPECT_FALSE(player->isBig);
    EXPECT_EQ(game->score, 0);
    EXPECT_EQ(runtime->FindAllWithTag("Skill").size(), 1u);
}

TEST_F(PlayerContactTest, WithoutBlinkingAHitHeroIsSteadyAndHalfSeeThroughAsLong) {
    // The setting is reached through a static call and not through the fixture, so the test turns
    // it off again at its end.
    GameSettings::SetSteadyEffects(true);
    Frames(3);
    player->EatSkill(BrickSkill::SkillType::BIG, false, true);
    Frames(40);
    player->HitByEnemy();
    ASSERT_TRUE(player->isNotDie);
    // The protection lasts 0.6 s, or 36 frames. These 34 stay inside it, and the 3 after the loop
    // bring the count to 37, just past its end.
    for (int i = 0; i < 34; ++i) {
        Frame();
        ASSERT_FLOAT_EQ(Sprite()->GetAlpha(), GameSettings::STEADY_BLINK_ALPHA) << "frame " << i;
    }
    Frames(3);  // 0.6 s after the hit
    EXPECT_FALSE(player->isNotDie);
    EXPECT_FLOAT_EQ(Sprite()->GetAlpha(), 1);
    GameSettings::SetSteadyEffects(false);
}

TEST_F(PlayerContactTest, ABigHeroHitShrinksBlinksForSixTenthsAndIgnoresASecondHit) {
    Frames(3);
    player->EatSkill(BrickSkill::SkillType::BIG, false, true);
    player->EatSkill(BrickSkill::SkillType::BULLET, false, true);
    EXPECT_NEAR(HeroBottom(), GROUND_TOP, 0.03f);
    player->HitByEnemy();
    EXPECT_FALSE(player->isBig);
    EXPECT_FALSE(player->isBullet);
    EXPECT_TRUE(player->isNotDie);
    // Blinking moves the alpha up and down, so the lowest value over the frames is kept instead of
    // reading one frame that might be opaque.
    float lowestAlpha = 1;
    for (int i = 0; i < 30; ++i) {
        Frame();
        lowestAlpha = std::min(lowestAlpha, Sprite()->GetAlpha());
        // The hero is small by now, so a hit that counted would kill it and end PLAY. Nor may it
        // restart the clock: it comes after 21 frames, and a fresh 0.6 s would last until frame
        // 57, while the protection is checked to be over at frame 37.
        if (i == 20) player->HitByEnemy();  // within the blink: ignored
    }
    EXPECT_LT(lowestAlpha, 0.6f) << "blinks";
    EXPECT_EQ(game->state, GameState::PLAY);
    Frames(7);  // 0.6 s after the hit
    EXPECT_FALSE(player->isNotDie);
    EXPECT_FLOAT_EQ(Sprite()->GetAlpha(), 1);
    EXPECT_NEAR(player->transform().localScale.x, 1, 1e-4);
    EXPECT_NEAR(player->transform().localScale.y, 1, 1e-4);
    EXPECT_NEAR(HeroBottom(), GROUND_TOP, 0.03f);
    player->HitByEnemy();
    EXPECT_EQ(player->state, PlayerState::DIE) << "small now: the next hit kills";
    EXPECT_EQ(game->state, GameState::GAME_OVER);
}

TEST_F(PlayerContactTest, StarPowerLasts20SecondsFromTheLastPickUp) {
    Frames(3);
    player->EatSkill(BrickSkill::SkillType::STAR, true, false);
    EXPECT_TRUE(player->isStar);
    Frames(15 * 60);
    player->EatSkill(BrickSkill::SkillType::STAR, true, false);
    // Counted from the first star the power would end 300 frames after the second, so lasting 1198
    // more shows that the second one restarted it. Three more frames make 1201, just over the 1200
    // of 20 s.
    Frames(20 * 60 - 2);
    EXPECT_TRUE(player->isStar) << "20 s after the second star";
    Frames(3);
    EXPECT_FALSE(player->isStar);
}

TEST_F(PlayerContactTest, StarPowerShowsFromTheNextStateChange) {
    Frames(3);
    player->EatSkill(BrickSkill::SkillType::STAR, true, false);
    // Picking up the star leaves the running animation alone. The star version appears only once
    // the hero changes from standing to running.
    EXPECT_EQ(Animation(), "MiniIdle");
    Press(Key::Right);
    Frames(2);
    EXPECT_EQ(Animation(), "StarRun");
}

TEST_F(PlayerContactTest, ACoinIsCollectedForOneCoinAnd50Points) {
    Frames(3);
    const engine::Vec3 at = HeroPos();
    MakeBox("Coin", "Coin", {at.x + 0.5f, at.y}, {0.5f, 0.5f}, true)->layer = 0;
    // Two frames of overlap, yet the counters below read 1: a coin must not be collected twice.
    Frames(2);
    EXPECT_EQ(game->coin, 1);
    EXPECT_EQ(game->numCollectedCoin, 1);
    EXPECT_EQ(game->score, 50);
    EXPECT_EQ(runtime->FindAllWithTag("Coin").size(), 0u);
}

TEST_F(PlayerContactTest, OutsidePlayNothingIsCollectedOrHurts) {
    Frames(3);
    for (GameState s : {GameState::PAUSE, GameState::WIN, GameState::GAME_OVER}) {
        // Set before the boxes exist and never put back to PLAY, so no frame of play can touch
        // them. Both are removed before the next state is tried.
        game->state = s;
        const engine::Vec3 at = HeroPos();
        engine::GameObject* coin = MakeBox("Coin", "Coin", {at.x, at.y}, {0.5f, 0.5f}, true);
        MakeBox("Water", "Water", {at.x, at.y}, {0.5f, 0.5f}, true);
        Frames(2);
        EXPECT_EQ(game->coin, 0);
        EXPECT_NE(player->state, PlayerState::DIE);
        coin->runtime().Destroy(coin);
        for (engine::GameObject* w : runtime->FindAllWithTag("Water")) runtime->Destroy(w);
        Frame();
    }
}

TEST_F(PlayerContactTest, DeadlyWaterKillsEvenABigHero) {
    PlaceHero(PUDDLE_X - 3, 2.5f);
    // An enemy's hit would only shrink a big hero, so a death here shows that water does not go
    // through that step.
    player->EatSkill(BrickSkill::SkillType::BIG, false, true);
    Press(Key::Right);
    for (int i = 0; i < 60 && game->state == GameState::PLAY; ++i) Frame();
    EXPECT_EQ(game->state, GameState::GAME_OVER);
    EXPECT_EQ(player->state, PlayerState::DIE);
    EXPECT_EQ(Animation(), "MiniDie");
}

TEST_F(PlayerContactTest, EnemiesAreToldOfTheHeroUnlessItIsInvulnerable) {
    Frames(3);
    const engine::Vec3 at = HeroPos();
    engine::GameObject* o = MakeBox("Enemy", "Enemy", {at.x + 2, at.y}, {0.9f, 0.9f}, true);
    o->layer = 0;
    o->AddComponent<engine::Rigidbody2D>();
    auto* enemy = o->AddComponent<RecordingEnemy>();
    // Protected first, with the enemy moved from 2 units away to half a unit.
    player->isNotDie = true;
    o->transform().localPosition.x = at.x + 0.5f;
    Frames(2);
    EXPECT_EQ(enemy->playerCollisions, 0);
    player->isNotDie = false;
    // Out and in again, so that a new contact begins while the hero can be hurt. It lasts two
    // frames but is told to the enemy once.
    o->transform().localPosition.x = at.x + 2;
    Frames(2);
    o->transform().localPosition.x = at.x + 0.5f;
    Frames(2);
    EXPECT_EQ(enemy->playerCollisions, 1);
}

TEST_F(PlayerContactTest, TheStompBounceIsThreeQuartersOfTheJumpSpeed) {
    player->PlayerJumpAfterCollisionEnemy();
    // Three quarters of a jump speed of 8.
    EXPECT_FLOAT_EQ(player->velocity.y, 6);
}

// A brick is struck by the hero's head only from below with the hero's middle under it; a hidden
// brick's sensor passes the strike on to its brick.
TEST_F(PlayerContactTest, TheHeadStrikesABrickFromBelowButNotFromTheSide) {
    struct Case {
        const char* name;
        engine::Vec2 brickAt;
        bool hidden;
        bool struck;
    };
    // The hero stands at START_X and a brick is 1 wide. Shifted by 0.9, its left edge is at
    // START_X + 0.4, so the hero's middle is not under it although its head can still touch.
    const Case cases[] = {
        {"a brick above", {START_X, 4.5f}, false, true},
        {"a hidden brick above", {START_X, 4.5f}, true, true},
        {"a brick above but the hero's middle past its edge", {START_X + 0.9f, 4.5f}, false, false},
        {"a brick beside", {START_X + 1.2f, 2.5f}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceHero(START_X, 2.5f, 5);
        engine::GameObject* o = MakeBox("Brick", "Brick", c.brickAt, {1, 1}, false);
        auto* brick = o->AddComponent<CountingBrick>();
        // This brick is built by hand and not from a prefab, so its renderer and its sensor have
        // to be wired up here. The sensor is there in all cases; only the hide flag differs.
        brick->spriteRenderer = o->AddComponent<engine::SpriteRenderer>();
        engine::GameObject* sensor = MakeBox("HideSprite", "HideBrick", {0, 0}, {1, 1}, true);
        sensor->transform().SetParent(&o->transform(), false);
        brick->hideSprite = sensor->AddComponent<BaseSprite>();
        brick->hide = c.hidden;
        Frames(2);
        // The brick's height picks the move: one at 2.5 is level with the hero and is walked into,
        // one at 4.5 is jumped at.
        if (c.brickAt.y < 3) {
            Press(Key::Right);
            Frames(20);
            Release(Key::Right);
        } else {
            Press(Key::Up);
            Frames(20);
            Release(Key::Up);
        }
        // The key is held for 20 frames, and a strike must still count only once.
        EXPECT_EQ(brick->headHits, c.struck ? 1 : 0);
        if (c.struck) {
            EXPECT_FALSE(player->isTouchJump);
            EXPECT_LT(HeroPos().y, 3.5f) << "the rise ended at the brick";
        }
        runtime->Destroy(o);
        // Gives the hero time to come down before the next case places it again.
        Frames(60);
    }
}

// Struck through its sensor, a hidden brick shows itself around the hero's head; touching the
// brick it has just become is not a second strike.
TEST_F(PlayerContactTest, OneStrikeOfAHiddenCoinBrickGivesOneCoin) {
    PlaceHero(START_X, 2.5f, 3);
    engine::GameObject* o = engine::PrefabLoader::Instantiate("Prefabs/LevelObjects/BrickCoin");
    ASSERT_NE(o, nullptr);
    o->transform().localPosition = {START_X, 4.5f, 0};
    auto* brick = o->GetComponent<BrickCoin>();
    brick->hide = true;
    brick->numCoin = 3;
    Frames(2);
    // While hidden, the brick can be struck only through its sensor, as its own collider is off.
    ASSERT_FALSE(o->GetComponent<engine::BoxCollider2D>()->enabled()) << "hidden: not solid";
    Press(Key::Up);
    Frames(30);
    Release(Key::Up);
    // A second strike in the same jump would read 2 coins here and leave 1 in the brick.
    EXPECT_EQ(game->coin, 1);
    EXPECT_EQ(brick->numCoin, 2);
    EXPECT_TRUE(o->GetComponent<engine::BoxCollider2D>()->enabled()) << "shown and solid";
    // The collider comes on while the hero's head is inside it, so this also checks that the hero
    // is not held up or pushed out on top.
    EXPECT_NEAR(HeroBottom(), GROUND_TOP, 0.03f) << "fell back below it";
    Frames(30);
    Press(Key::Up);
    Frames(30);
    // The brick is solid by now, so this strike lands on its own collider and not through the
    // sensor.
    EXPECT_EQ(game->coin, 2) << "the next jump strikes it again";
}

TEST_F(PlayerContactTest, AMusicZonePlaysItsMusicOnceWhileTheHeroIsInside) {
    ASSERT_NE(engine::PrefabLoader::Instantiate("Prefabs/GameMusic"), nullptr);
    Frames(3);
    engine::GameObject* zone = engine::PrefabLoader::Instantiate("Prefabs/LevelObjects/MusicArea");
    ASSERT_NE(zone, nullptr);
    zone->transform().localPosition = HeroPos();
    zone->GetComponent<MusicArea>()->music = ESound::MUSIC_GAME_3;
    Frames(3);
    EXPECT_EQ(SoundManager::Run().currentSoundPlaying, ESound::MUSIC_GAME_3);
    // The zone has to act while the hero stays and not only on entry: the hero does not move, and
    // one frame later the zone's music must be back.
    SoundManager::PlayMusic(ESound::MUSIC_GAME_1);  // something else took over
    Frame();
    EXPECT_EQ(SoundManager::Run().currentSoundPlaying, ESound::MUSIC_GAME_3) << "back while the hero stays";
}

TEST_F(PlayerContactTest, FiringNeedsTheShootingFormAndDryLand) {
    Frames(3);
    auto bullets = [this] { return runtime->FindAllWithTag("Bullet").size(); };
    player->FireClick();
    EXPECT_EQ(bullets(), 0u) << "small";
    player->EatSkill(BrickSkill::SkillType::BIG, false, true);
    player->FireClick();
    EXPECT_EQ(bullets(), 0u) << "big without the shooting power";
    player->EatSkill(BrickSkill::SkillType::BULLET, false, true);
    // The button and the key each add one bullet to the same count, with no waiting time between
    // the two shots.
    fire->GetComponent<engine::Button>()->onClick.Invoke();
    Press(Key::Fire);
    EXPECT_EQ(bullets(), 2u) << "the fire button and the fire key, no rate limit";
    player->inSea = true;
    player->FireClick();
    // Still the two bullets from before, so the shot in water added none.
    EXPECT_EQ(bullets(), 2u) << "not in water";
}

}  // namespace
