/*
 * Tests the two markers a hero meets along a level: posts that store the session's values once its
 * x passes them, and a flag that gives a bonus by height and wins the level. The held hero is
 * moved by writing its position, and the following Step lets the marker react, so the frame of the
 * event is known. Pulses, the flag's descent, the rising text and the sounds are then timed in
 * frames from that point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/SoundManager.hpp"
#include "game/world/Flag.hpp"
#include "game/world/MileStone.hpp"
#include "world/FixtureTestWorld.hpp"

using engine::Vec3;

namespace {

class MileStoneFlagTest : public FixtureTestWorld {
protected:
    MileStone* MakeMileStone(int id, float x) {
        MileStone* post = Place("MileStone", {x, 3, 0})->GetComponent<MileStone>();
        post->id = id;
        return post;
    }
    // The shipped flag on ground at y 2: a pole of 10 centred at (20, 7), marks at y 10, 8, 6
    // and 3.1, its base block's top at 3.
    Flag* MakeFlag() { return Place("Flag", {20, 7, 0})->GetComponent<Flag>(); }
};

TEST_F(MileStoneFlagTest, AMileStoneIsLabelledWithItsDistance) {
    struct Case {
        int id;
        const char* label;
    };
    // The label is 50 times the id, so id 3 reads 150M.
    for (const Case c : {Case{1, "50M"}, Case{3, "150M"}, Case{20, "1000M"}}) {
        MileStone* post = MakeMileStone(c.id, 0);
        Step();
        EXPECT_EQ(post->textContent->text, c.label);
    }
}

TEST_F(MileStoneFlagTest, PassingAMileStoneSnapshotsTheSessionOnceThenPulsesAndShowsThePassSprite) {
    MileStone* post = MakeMileStone(2, 10);
    Player* hero = MakeHero({9, 8, 0});  // high above it: only x counts
    // The six counters all differ, so a snapshot that mixed up two of them would fail.
    game->coin = 7;
    game->score = 1234;
    game->numKilledEnemy = 3;
    game->numKilledStarEnemy = 2;
    game->numCollectedCoin = 5;
    game->numBreakedBrick = 4;
    Steps(2);
    EXPECT_FALSE(post->playerPass);

    hero->transform().localPosition.x = 10.1f;
    Step();
    ASSERT_TRUE(post->playerPass);
    ASSERT_TRUE(game->passMileStoneValue);
    const MileStone::MileStoneValue& v = *game->passMileStoneValue;
    EXPECT_EQ(v.id, 2);
    EXPECT_EQ(v.currentGameCoin, 7);
    EXPECT_EQ(v.currentGameScore, 1234);
    EXPECT_EQ(v.numKilledEnemy, 3);
    EXPECT_EQ(v.numKilledStarEnemy, 2);
    EXPECT_EQ(v.numCollectedCoin, 5);
    EXPECT_EQ(v.numBreakedBrick, 4);
    EXPECT_EQ(v.pos, engine::Vec2(10, 3));

    // Goes back behind the post and passes it again with 99 coins; the snapshot must still hold
    // the 7 from the first pass.
    game->coin = 99;
    hero->transform().localPosition.x = 5;
    Step();
    hero->transform().localPosition.x = 11;
    Step();
    EXPECT_EQ(game->passMileStoneValue->currentGameCoin, 7) << "passed once per attempt";

    EXPECT_FALSE(post->passSprite->activeSelf());
    // The pass and the two moves after it used 3 of the swell's 18 frames, so 15 more reach its
    // peak. Checking later would catch the post already shrinking.
    Steps(FramesIn(0.3) - 3);  // three frames since the pass
    EXPECT_NEAR(post->transform().localScale.x, 1.1f, 0.01f) << "swells to 1.1 in 0.3 s";
    Steps(FramesIn(0.1) + 2);
    EXPECT_NEAR(post->transform().localScale.x, 1, 1e-4f) << "and back in 0.1 s";
    EXPECT_TRUE(post->passSprite->activeSelf());
}

TEST_F(MileStoneFlagTest, MileStonesPassedInAnyOrderLeaveTheSessionWithTheHighestId) {
    struct Case {
        const char* order;
        std::vector<int> ids;  // by x along the level
    };
    for (const Case& c : {Case{"in order", {1, 2, 3}}, Case{"backwards", {3, 2, 1}}, Case{"mixed", {2, 3, 1}}}) {
        SCOPED_TRACE(c.order);
        Fresh();
        // The posts stand at x 10, 15 and 20, and the hero stops at 12, 17 and 22, so each step
        // passes exactly one.
        for (size_t i = 0; i < c.ids.size(); ++i) MakeMileStone(c.ids[i], 10 + 5 * static_cast<float>(i));
        Player* hero = MakeHero({0, 3, 0});
        for (int x = 12; x <= 22; x += 5) {
            hero->transform().localPosition.x = static_cast<float>(x);
            game->score = x;
            Step();
        }
        ASSERT_TRUE(game->passMileStoneValue);
        // In the backwards case post 3 comes first, so passing 2 and 1 later must not replace its
        // snapshot.
        EXPECT_EQ(game->passMileStoneValue->id, 3);
    }
}

TEST_F(MileStoneFlagTest, TheFlagBonusComesFromTheFirstMarkBelowTheHero) {
    struct Case {
        float heroY;
        int bonus;
        const char* text;
    };
    // The marks are searched from the top down. A hero at y 9 is below the one at 10 but above the
    // one at 8, which gives 1,500; at 3.5 only the one at 3.1 is below it.
    for (const Case c : {Case{10.5f, 2000, "+2,000"}, Case{9, 1500, "+1,500"}, Case{7, 1000, "+1,000"},
                         Case{3.5f, 500, "+500"}}) {
        SCOPED_TRACE(c.heroY);
        Fresh();
        Flag* flag = MakeFlag();
        game->score = 100;
        // Starts clear of the pole so that the bonus can't be given before the starting score and
        // text height are settled.
        Player* hero = MakeHero({18, c.heroY, 0});
        Steps(2);
        // Read before the touch, because the text starts rising from here once the bonus is given.
        const float shownAt = flag->textBonus->transform().localPosition.y;
        hero->transform().localPosition.x = 19.5f;  // touches the pole
        Step();
        EXPECT_EQ(game->state, GameState::WIN);
        EXPECT_EQ(game->score, 100 + c.bonus);

        engine::Text* text = flag->textBonus.Get();
        EXPECT_TRUE(text->gameObject()->activeSelf());
        EXPECT_EQ(text->text, c.text);
        Steps(FramesIn(1) + 1);
        EXPECT_NEAR(flag->waving->transform().position().y, flag->bottomFlag->transform().position().y, 1e-4f)
            << "the flag is down after 1 s";
        Steps(FramesIn(1) + 1);
        EXPECT_NEAR(text->transform().localPosition.y, shownAt + 2, 1e-4f);
        EXPECT_FALSE(text->gameObject()->activeSelf()) << "hidden after rising 2 for 2 s";
    }
}

TEST_F(MileStoneFlagTest, BelowTheLowestMarkTheFlagComesDownButThereIsNoBonusAndNoWin) {
    Flag* flag = MakeFlag();
    Step();
    EXPECT_FALSE(flag->textBonus->gameObject()->activeSelf()) << "hidden from the start";
    // The list runs from the highest mark to the lowest, so removing its last entry takes away the
    // one at 3.1.
    flag->steps.pop_back();  // lowest mark now at y 6: a hero standing on the base (y 3.5) is below it
    game->score = 100;
    Player* hero = MakeHero({18, 3.5f, 0});
    Step();
    hero->transform().localPosition.x = 19.5f;
    const float top = flag->waving->transform().position().y;
    Steps(FramesIn(1) + 1);
    // Shows that the touch did register, so the missing bonus and win come from the hero's height
    // and not from a missed contact.
    EXPECT_LT(flag->waving->transform().position().y, top - 4);
    EXPECT_EQ(game->state, GameState::PLAY);
    EXPECT_EQ(game->score, 100);
    EXPECT_FALSE(flag->textBonus->gameObject()->activeSelf());
}

// The game's sound player on a silent mixer that records what it plays, for one test.
struct RecordedSounds {
    // Resetting on both sides keeps sounds from other tests out of this record, and this test's
    // sounds out of theirs. The counts of exactly one below depend on that.
    RecordedSounds() {
        engine::AudioSystem::Reset();
        engine::AudioSystem::Open(engine::AudioBackend::Silent);
        SoundManager::InitSound();
        engine::PrefabLoader::Instantiate("Prefabs/GameMusic");
    }
    ~RecordedSounds() {
        engine::AudioSystem::Reset();
    }
};

// When each sound was played, in frames, by the clip's name.
std::vector<long long> PlayedFrames(const std::string& clip) {
    std::vector<long long> frames;
    for (const engine::PlayedSound& played : engine::AudioSystem::Played()) {
        // Matches part of the clip's name, so callers needn't give it in full. A sound played
        // twice gives two entries.
        if (played.clip.find(clip) != std::string::npos) frames.push_back(played.frame);
    }
    return frames;
}

TEST_F(MileStoneFlagTest, TheCheckpointChimesAfterItsPulseAndTheFlagAsItIsTouched) {
    RecordedSounds sounds;
    MakeMileStone(1, 5);
    MakeFlag();
    Player* hero = MakeHero({4, 3, 0});
    Steps(2);

    hero->transform().localPosition.x = 6;
    Step();
    // Taken straight after the step that passes the post, so the chime's delay is counted from the
    // pass itself: 24 frames, give or take 2.
    const long long passed = engine::Time::frameCount();
    Steps(FramesIn(0.4) + 2);
    const std::vector<long long> chime = PlayedFrames("sounds/MILESTONE");
    ASSERT_EQ(chime.size(), 1u);
    EXPECT_NEAR(static_cast<double>(chime[0] - passed), FramesIn(0.4), 2) << "after the 0.3 s swell and 0.1 s shrink";

    hero->transform().localPosition = {19.5f, 9, 0};
    Step();
    const std::vector<long long> flag = PlayedFrames("sounds/KEO_CO");
    ASSERT_EQ(flag.size(), 1u);
    // The flag's sound has no delay: it must carry the number of the very frame in which the hero
    // touched the pole.
    EXPECT_EQ(flag[0], engine::Time::frameCount());
}

TEST_F(MileStoneFlagTest, TheFlagReactsOnlyToTheHeroInPlay) {
    MakeFlag();
    auto* enemy = MakeEnemy({19.5f, 7, 0});
    Steps(2);
    EXPECT_EQ(game->state, GameState::PLAY);
    // The enemy is removed so that the second half tests the hero alone, touching the pole while
    // the session is paused.
    runtime->Destroy(enemy->gameObject());
    game->state = GameState::PAUSE;
    MakeHero({19.5f, 7, 0});
    Steps(2);
    EXPECT_EQ(game->state, GameState::PAUSE);
    EXPECT_EQ(game->score, 0);
}

}  // namespace
