/*
 * Follows the items that item bricks give out, from the strike through the rise to walking,
 * falling and turning. The item's kind depends on the brick's kind and on whether the hero is big,
 * so both are set before the strike. The released item becomes a child of the brick, which is how
 * the tests find it among other Skill objects. Skills placed directly, without a brick, cover
 * guides, ready pickups and the turning rule.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/CharacterController2D.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/world/EnemyChangeDirect.hpp"
#include "game/world/BrickSkill.hpp"
#include "game/world/Skill.hpp"
#include "world/BrickFixture.hpp"

namespace {

using engine::Vec3;
using SkillType = BrickSkill::SkillType;

class BrickSkillTest : public BrickFixture {
protected:
    // The item released by a fresh item brick of the kind.
    Skill* Strike(SkillType type) {
        brick = Place<BrickSkill>("BrickSkill", {4.5f, 5.5f, 0});
        // Set before the first frame and before the strike, which may replace it with another
        // kind.
        brick->skillType = type;
        Frames(1);
        brick->PlayerHeadCollision(*hero);
        return brick->GetComponentInChildren<Skill>();
    }
    BrickSkill* brick = nullptr;
};

struct ItemCase {
    const char* name;
    SkillType brickType;
    bool big;
    SkillType item;
    const char* animation;
    bool walks;
};

// The brick's kind and the item's kind differ in the second row only: a grow brick struck by a big
// hero gives the fire item. The grow item is the one that walks after rising.
const ItemCase ITEMS[] = {
    {"GrowItemForASmallHero", SkillType::BIG, false, SkillType::BIG, "SkillBig", true},
    {"FireItemForABigHero", SkillType::BIG, true, SkillType::BULLET, "SkillBullet", false},
    {"FireBrickForASmallHero", SkillType::BULLET, false, SkillType::BULLET, "SkillBullet", false},
    {"StarForABigHero", SkillType::STAR, true, SkillType::STAR, "SkillStar", false},
};

class BrickItemCases : public BrickSkillTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(BrickItemCases, ReleasesTheItemThatRisesAndThenMayBeEaten) {
    const ItemCase& c = GetParam();
    hero->isBig = c.big;
    Skill* item = Strike(c.brickType);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->gameObject()->tag, "Skill");
    EXPECT_EQ(item->skillType, c.item);
    EXPECT_EQ(brick->skillType, c.item) << "the brick's kind stays changed";
    EXPECT_EQ(item->GetComponent<engine::Animator>()->currentState(), c.animation);
    EXPECT_FALSE(item->eatAble);
    item->DisplaySprite(static_cast<SkillType>(7));
    EXPECT_EQ(item->GetComponent<engine::Animator>()->currentState(), c.animation)
        << "an unknown kind changes nothing";

    // The rise takes about half a second: after 29 frames the item may not be eaten yet, after 31
    // it may.
    Frames(29);
    EXPECT_FALSE(item->eatAble) << "still rising";
    Frames(2);
    EXPECT_TRUE(item->eatAble);
    EXPECT_EQ(item->run, c.walks);
    // The position is relative to the brick, so the item ends one unit above it, at world height
    // 6.5.
    EXPECT_NEAR(item->transform().localPosition.y, 1.0f, 1e-5);

    // A second strike gives nothing more.
    hero->isBig = !c.big;
    // The hero's size was flipped first, so a strike that chose again could give itself away. In
    // the first row a now big hero would turn the grow brick into a fire brick, yet the kind must
    // stay as it was.
    brick->PlayerHeadCollision(*hero);
    EXPECT_EQ(brick->gameObject()->GetComponentsInChildren<Skill>().size(), 1u);
    EXPECT_EQ(brick->skillType, c.item);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BrickItemCases, ::testing::ValuesIn(ITEMS),
                         [](const auto& row) { return std::string(row.param.name); });

// A guide placed over a brick shows the brick's item, see-through, and is no pickup; a released
// item is drawn whole.
TEST_F(BrickSkillTest, AGuideShowsItsItemGhostedAndAReleasedItemWhole) {
    for (SkillType type : {SkillType::BIG, SkillType::BULLET, SkillType::STAR}) {
        SCOPED_TRACE(static_cast<int>(type));
        Skill& guide = *Place<Skill>("Skill", {8.5f, 6.5f, 0});
        guide.skillType = type;
        Frames(1);
        const char* picture = type == SkillType::BIG ? "SkillBig" : type == SkillType::BULLET ? "SkillBullet" : "SkillStar";
        EXPECT_EQ(guide.GetComponent<engine::Animator>()->currentState(), picture);
        EXPECT_FLOAT_EQ(guide.spriteRenderer->GetAlpha(), Skill::GUIDE_ALPHA);
        // Twice as long as a released item needs to become eatable, which shows that a guide does
        // not ripen with time.
        Frames(60);
        EXPECT_FALSE(guide.eatAble);
        EXPECT_FALSE(guide.run);
    }
    Skill* item = Strike(SkillType::BULLET);
    ASSERT_NE(item, nullptr);
    // Runs the item's first frame before looking, since a guide is checked for its ghosting after
    // its first frame too.
    Frames(1);
    EXPECT_FLOAT_EQ(item->spriteRenderer->GetAlpha(), 1);
    // Placed ready to eat, it is a pickup of its own.
    Skill& pickup = *Place<Skill>("Skill", {12.5f, 6.5f, 0});
    pickup.skillType = SkillType::BULLET;
    // This flag, set before the first frame, is what sets a pickup apart from a guide: the same
    // template is then drawn whole.
    pickup.eatAble = true;
    Frames(1);
    EXPECT_EQ(pickup.GetComponent<engine::Animator>()->currentState(), "SkillBullet");
    EXPECT_FLOAT_EQ(pickup.spriteRenderer->GetAlpha(), 1);
}

TEST_F(BrickSkillTest, GrowItemWalksOffTheBrickAndFallsToTheGround) {
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->layer = 9;
    ground->transform().localPosition = {10, 1.5f, 0};
    // The ground spans x from 0 to 20 with its top at y = 2. The item starts at 4.5 and walks
    // about 6 units, so it stays above the ground throughout.
    ground->AddComponent<engine::BoxCollider2D>()->size = {20, 1};
    Skill* item = Strike(SkillType::BIG);
    ASSERT_NE(item, nullptr);
    Frames(31);
    ASSERT_TRUE(item->run);
    const float x0 = item->transform().position().x;

    float lowest = 0;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        // Sampled on each frame because the speed is back at zero once the item has landed.
        // Starting from 0 means a negative result proves a fall.
        lowest = std::min(lowest, item->velocity.y);
    }
    EXPECT_GE(lowest, game->minVelocityY);
    EXPECT_LT(lowest, 0) << "it fell off the brick";
    // It walks 2 units a second, and 180 frames are 3 seconds, hence 6 units. The fall does not
    // slow it sideways.
    EXPECT_NEAR(item->transform().position().x - x0, 2.0f * 3, 0.1f);
    EXPECT_NEAR(item->transform().position().y, 2.5f, 0.05f) << "standing on the ground";
    EXPECT_EQ(item->velocity.y, 0);

    // Paused, it stands still.
    game->state = GameState::PAUSE;
    const Vec3 at = item->transform().position();
    Frames(10);
    EXPECT_EQ(item->transform().position(), at);
}

struct TurnCase {
    const char* name;
    int direct;
    float itemX;
    bool marker;
    bool turns;
};

// The marker stands at x = 5.
const TurnCase TURNS[] = {
    {"RightBeforeTheMarker", 1, 4.6f, true, true}, {"RightPastTheMarker", 1, 5.4f, true, false},
    {"RightOnTheMarker", 1, 5.0f, true, true},     {"LeftBeforeTheMarker", -1, 5.4f, true, true},
    {"LeftPastTheMarker", -1, 4.6f, true, false},  {"LeftOnTheMarker", -1, 5.0f, true, true},
    {"NoMarkerAlwaysTurns", 1, 5.4f, false, true},
};

class SkillTurnCases : public BrickSkillTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(SkillTurnCases, TurnsOnlyBeforeTheMarker) {
    const TurnCase& c = GetParam();
    engine::GameObject* markerObject = engine::GameObject::Create("Marker");
    markerObject->transform().localPosition = {5, 3, 0};
    auto* marker = markerObject->AddComponent<EnemyChangeDirect>();
    Skill* item = Place<Skill>("Skill", {c.itemX, 3, 0});
    // The sign of the horizontal scale carries the facing, while normalScale holds the unsigned
    // size. Direction, scale and velocity are set to agree, as they would for an item already
    // walking.
    item->transform().localScale = {0.8f * static_cast<float>(c.direct), 0.9f, 1};
    item->normalScale = {0.8f, 0.9f};
    item->direct = c.direct;
    item->velocity = {2.0f * static_cast<float>(c.direct), 0};

    // No frame has run, so the values set above reach the call unchanged. Without a marker the
    // item turns wherever it is.
    item->ChangeDirect(c.marker ? marker : nullptr);
    // For an item going right at 4.6, the direction becomes -1, the velocity -2 and the horizontal
    // scale -0.8. At 5.4 it has passed the marker and all three stay. Standing exactly on 5 still
    // counts as before it, from either side.
    const int direct = c.turns ? -c.direct : c.direct;
    EXPECT_EQ(item->direct, direct);
    EXPECT_EQ(item->velocity.x, 2.0f * static_cast<float>(direct));
    EXPECT_EQ(item->transform().localScale, Vec3(0.8f * static_cast<float>(direct), 0.9f, 1))
        << "faces its way";
}

INSTANTIATE_TEST_SUITE_P(Places, SkillTurnCases, ::testing::ValuesIn(TURNS),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
