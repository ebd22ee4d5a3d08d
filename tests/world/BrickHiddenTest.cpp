/*
 * Checks when a brick marked as hidden becomes visible: at its start, through the event that shows
 * hidden blocks, or through a strike. A brick's hide flag and the session's booster flag are set
 * before the first frame, because that frame settles how the brick begins. The event and the
 * strike are then triggered by direct calls, with the hero moved by hand and no jump simulated. A
 * last group checks how far to the side the hero may be for a strike to count, for a shown brick
 * and for a hidden brick's sensor alike.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/framework/EventManager.hpp"
#include "game/framework/ShowHiddenBlockEvent.hpp"
#include "game/world/BrickCoin.hpp"
#include "game/world/BrickSkill.hpp"
#include "game/world/HideSprite.hpp"
#include "game/world/Skill.hpp"
#include "world/BrickFixture.hpp"

namespace {

class BrickHiddenTest : public BrickFixture {
protected:
    static void PushShowHiddenBlock() {
        ShowHiddenBlockEvent evt;
        EventManager::PushEvent(evt);
    }
};

struct StartCase {
    const char* name;
    bool hide;
    bool useBuyHiddenBlock;
    bool shown;
};

const StartCase STARTS[] = {
    {"PlainBrickIsShown", false, false, true},
    {"HiddenBrickStartsHidden", true, false, false},
    {"BoosterShowsHiddenBrickAtStart", true, true, true},
};

class BrickStartCases : public BrickHiddenTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(BrickStartCases, EveryKindStartsShownOrHidden) {
    const StartCase& c = GetParam();
    // The booster has to be on before the brick's first frame, as this case covers the check made
    // at start and pushes no event.
    game->useBuyHiddenBlock = c.useBuyHiddenBlock;
    for (const char* kind : {"BrickBreak", "BrickCoin", "BrickSkill"}) {
        BaseBrick* brick = Place<BaseBrick>(kind, {4.5f, 5.5f, 0});
        brick->hide = c.hide;
        Frames(1);
        EXPECT_EQ(brick->startPos, engine::Vec3(4.5f, 5.5f, 0)) << kind;
        EXPECT_TRUE(c.shown ? Shown(*brick) : Hidden(*brick)) << kind;
        EXPECT_EQ(brick->hideSprite->gameObject()->tag, "HideBrick") << kind;
        // Clears the spot before the next kind is placed at the same position; the extra frame
        // lets the removal finish.
        runtime->Destroy(brick->gameObject());
        Frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Placements, BrickStartCases, ::testing::ValuesIn(STARTS),
                         [](const auto& row) { return std::string(row.param.name); });

struct EventCase {
    const char* name;
    const char* kind;
    GameState state;
    bool used;
    bool guide;
    bool shown;
};

const EventCase EVENTS[] = {
    {"ShowsBreakableInPlay", "BrickBreak", GameState::PLAY, false, false, true},
    {"ShowsCoinBrickInPlay", "BrickCoin", GameState::PLAY, false, false, true},
    {"ShowsItemBrickInPlay", "BrickSkill", GameState::PLAY, false, false, true},
    {"NothingWhileReady", "BrickBreak", GameState::READY, false, false, false},
    {"NothingWhilePaused", "BrickCoin", GameState::PAUSE, false, false, false},
    {"NothingAfterGameOver", "BrickSkill", GameState::GAME_OVER, false, false, false},
    {"KeepsItemBrickWithAGuideHidden", "BrickSkill", GameState::PLAY, false, true, false},
    {"KeepsUsedItemBrickHidden", "BrickSkill", GameState::PLAY, true, false, false},
};

class BrickEventCases : public BrickHiddenTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(BrickEventCases, ShowHiddenBlockEvent) {
    const EventCase& c = GetParam();
    BaseBrick* brick = Place<BaseBrick>(c.kind, {4.5f, 5.5f, 0});
    brick->hide = true;
    if (auto* item = dynamic_cast<BrickSkill*>(brick)) {
        item->used = c.used;
        // Having a guide assigned is what keeps an item brick hidden when the event comes, even
        // though the session is in play and the brick is unused.
        if (c.guide) item->guildSkill = Place<Skill>("Skill", {5.5f, 5.5f, 0});
    }
    Frames(1);
    ASSERT_TRUE(Hidden(*brick));
    // The state changes only after the brick has started in play, so a difference in the result
    // comes from how the event is handled and not from the start.
    game->state = c.state;
    PushShowHiddenBlock();
    // No frame runs between the push and this check, so the brick must react within the push
    // itself.
    EXPECT_TRUE(c.shown ? Shown(*brick) : Hidden(*brick));
}

INSTANTIATE_TEST_SUITE_P(States, BrickEventCases, ::testing::ValuesIn(EVENTS),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(BrickHiddenTest, ItemBrickWithAGuideIsShownWhenStruckAndTheGuideGoes) {
    auto* brick = Place<BrickSkill>("BrickSkill", {4.5f, 5.5f, 0});
    brick->hide = true;
    Skill* guide = Place<Skill>("Skill", {5.5f, 5.5f, 0});
    brick->guildSkill = guide;
    engine::Weak<Skill> guideAlive = guide;
    Frames(1);
    PushShowHiddenBlock();
    ASSERT_TRUE(Hidden(*brick));

    brick->PlayerHeadCollision(*hero);
    EXPECT_TRUE(Shown(*brick));
    Frames(1);
    EXPECT_FALSE(guideAlive);
    // The guide was placed under the session object, not under the brick, so a Skill found among
    // the brick's children can only be the released one.
    EXPECT_NE(brick->GetComponentInChildren<Skill>(), nullptr) << "the brick's own item came out";
}

// The hero's middle must lie strictly within the brick's box (x from 4 to 5) for a strike.
struct EdgeCase {
    const char* name;
    float heroX;
    bool counts;
};

const EdgeCase EDGES[] = {
    {"LeftEdge", 4.0f, false},        {"RightEdge", 5.0f, false}, {"JustInsideLeft", 4.01f, true},
    {"JustInsideRight", 4.99f, true}, {"Middle", 4.5f, true},     {"Outside", 5.3f, false},
};

class BrickEdgeCases : public BrickHiddenTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(BrickEdgeCases, StrikeCountsOnlyStrictlyInside) {
    const EdgeCase& c = GetParam();
    auto* shown = Place<BaseBrick>("BrickBreak", {4.5f, 5.5f, 0});
    auto* hidden = Place<BaseBrick>("BrickCoin", {4.5f, 8.5f, 0});
    hidden->hide = true;
    Frames(1);
    // The hero stays at y = 3, well below both bricks at 5.5 and 8.5, and the inner cases still
    // count. Only x decides here: 4.01 and 4.99 pass, while exactly 4 or 5 fails.
    hero->transform().localPosition = {c.heroX, 3, 0};
    EXPECT_EQ(shown->IsCollisionAblePlayer(*hero), c.counts);
    EXPECT_EQ(hidden->hideSprite->CollisionAblePlayer(*hero), c.counts) << "the hidden brick's sensor";
}

INSTANTIATE_TEST_SUITE_P(HeroPlaces, BrickEdgeCases, ::testing::ValuesIn(EDGES),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
