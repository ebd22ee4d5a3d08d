/*
 * Takes the hero through one jump and one hard landing and checks that the stretch and the squash
 * live only in the sprite's drawScale. The collider size, the transform scale and the height of
 * the feet are recorded at rest and compared later, so an effect that leaked into the physics
 * would show.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.hpp"
#include "game/player/DustPuff.hpp"
#include "game/player/HeroSquash.hpp"
#include "player/PlayerFixture.hpp"

using engine::Key;
using namespace player_test;

namespace {

class HeroSquashTest : public PlayerFixture {
protected:
    engine::SpriteRenderer* Sprite() const { return player->gameObject()->GetComponent<engine::SpriteRenderer>(); }
    size_t Puffs() const { return runtime->FindObjectsOfType<DustPuff>().size(); }
};

// The stretch at take-off and the squash on a hard landing change the picture alone: the hero's
// box, scale and motion are those of a hero without them.
TEST_F(HeroSquashTest, TheJumpStretchesAndTheLandingSquashesThePictureAloneAndRaiseDust) {
    PlaceHero(14, 2.5f, 5);
    const engine::Bounds box = player->GetCollider2D()->bounds();
    const engine::Vec3 scale = player->transform().localScale;
    const float feet = Sprite()->WorldBounds().Min().y;
    EXPECT_EQ(Sprite()->drawScale, (engine::Vec2{1, 1}));

    Press(Key::Up);
    EXPECT_GT(Sprite()->drawScale.y, 1.2f) << "stretched at take-off";
    EXPECT_LT(Sprite()->drawScale.x, 0.85f);
    EXPECT_EQ(Puffs(), 1u);
    EXPECT_EQ(player->GetCollider2D()->bounds().size, box.size);
    EXPECT_EQ(player->transform().localScale, scale);
    // Compares how far each bottom edge rose, so any gap between picture and collider at rest
    // cancels out.
    EXPECT_NEAR(Sprite()->WorldBounds().Min().y - feet, player->GetCollider2D()->bounds().Min().y - box.Min().y, 1e-4)
        << "stretched upward from the feet";
    Frames(HeroSquash::EASE_FRAMES);
    // Compared exactly, so the easing has to end on 1 and not just near it.
    EXPECT_EQ(Sprite()->drawScale, (engine::Vec2{1, 1})) << "eased back";
    Release(Key::Up);

    bool squashed = false;
    // The loop stops at the first squashed frame, because the checks after it must read the
    // picture before it eases back.
    for (int i = 0; i < 120 && !squashed; ++i) {
        Frame();
        squashed = Sprite()->drawScale.y < 0.9f;
    }
    ASSERT_TRUE(squashed) << "a hard landing squashes";
    EXPECT_TRUE(player->character->collisionState.below);
    EXPECT_GT(Sprite()->drawScale.x, 1.1f);
    EXPECT_NEAR(Sprite()->WorldBounds().Min().y, player->GetCollider2D()->bounds().Min().y, 0.05f) << "feet on the ground";
    EXPECT_EQ(player->GetCollider2D()->bounds().size, box.size);
    // Not an exact count, since the take-off puff may or may not still be there.
    EXPECT_GE(Puffs(), 1u);
    Frames(60);
    EXPECT_EQ(Puffs(), 0u) << "each puff goes when its animation ends";
    EXPECT_EQ(Sprite()->drawScale, (engine::Vec2{1, 1}));
}

}  // namespace
