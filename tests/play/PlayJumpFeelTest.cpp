#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CharacterController2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/player/HeroFeel.hpp"
#include "game/player/Player.hpp"
#include "game/ui/GameScene.hpp"
#include "play/PlayGame.hpp"

// Ledge grace and the jump buffer in the first shipped level, with the keys through SDL's queue:
// a jump pressed 3 frames after running off the edge of the first pit still jumps, and one pressed
// 3 frames before landing jumps on landing; with the help switched off in the settings, neither
// does.
class PlayJumpFeel : public PlayGame {
protected:
    void StartLevelOne() {
        Start({"--scene", "GAME", "--level", "1"});
        if (HasFatalFailure()) return;
        ASSERT_TRUE(FramesUntil([&] { return Game() && Game()->state == GameState::PLAY; }, 600));
    }
    bool OnGround() const { return Hero()->character->collisionState.below; }
    bool TookOff() const { return Hero()->state == PlayerState::JUMP && Hero()->velocity.y > 7; }

    // Stands the hero three units before the first pit of the level (the first column with no
    // ground under it), on the ground there, and lets it settle.
    void StandBeforeTheFirstPit() {
        Player* hero = Hero();
        const engine::Vec3 start = hero->transform().position();
        float groundY = start.y;
        for (float x = start.x; x < start.x + 300; x += 0.25f) {
            const engine::RaycastHit2D ground =
                engine::PhysicsWorld::Current()->Raycast({x, start.y + 8}, {0, -1}, 16, 1u << 9);
            if (!ground) {
                hero->transform().SetPosition({x - 3, groundY + 1.5f, start.z});
                Frames(60);
                ASSERT_TRUE(OnGround()) << "the hero stands before the pit";
                return;
            }
            groundY = ground.point.y;
        }
        FAIL() << "the level has no pit";
    }

    // Runs right until the frame whose move leaves the ground (the last one begun on it).
    void RunOffTheFirstLedge() {
        StandBeforeTheFirstPit();
        if (HasFatalFailure()) return;
        KeyDown(SDLK_RIGHT);
        ASSERT_TRUE(FramesUntil([&] { return !OnGround() && Hero()->state == PlayerState::RUN; }, 900))
            << "the hero never ran off a ledge";
        ASSERT_EQ(Game()->state, GameState::PLAY);
    }

    // How many frames from now the hero's fall ends on the ground below it: the frame whose move
    // meets the ground, worked out from its speed, the session's gravity and the ground's height.
    int FramesToLanding() const {
        Player* hero = Hero();
        const engine::Bounds box = hero->GetCollider2D()->bounds();
        const engine::RaycastHit2D ground =
            engine::PhysicsWorld::Current()->Raycast({box.center.x, box.Min().y}, {0, -1}, 20, 1u << 9);
        if (!ground) return -1;
        const float dt = 1.0f / 60;
        float gap = box.Min().y - ground.point.y, vy = hero->velocity.y;
        for (int frame = 1; frame < 300; ++frame) {
            vy = std::max(vy + Game()->gravity * dt, Game()->minVelocityY);
            if (vy < 0 && -vy * dt >= gap) return frame;
            gap += vy * dt;  // vy < 0 on the way down
        }
        return -1;
    }

    // Jumps straight up, lets go, and presses jump again 3 frames before the first frame begun on
    // the ground (the frame after the landing move); whether the hero then took off on that frame.
    bool PressThreeFramesBeforeLanding() {
        Frames(10);  // standing still where the level begins
        KeyDown(SDLK_SPACE);
        Frames(10);
        KeyUp(SDLK_SPACE);
        if (!FramesUntil([&] { return Hero()->velocity.y < 0 && FramesToLanding() == 3; }, 120)) {
            ADD_FAILURE() << "no fall to time";
            return false;
        }
        // Frames: the press, the one before the landing, the landing, then the first on the ground.
        KeyDown(SDLK_SPACE);
        Frames(1);
        EXPECT_FALSE(OnGround());
        Frames(2);
        EXPECT_TRUE(OnGround()) << "landed as worked out";
        EXPECT_NE(Hero()->state, PlayerState::JUMP);
        Frames(1);
        const bool tookOff = TookOff();
        KeyUp(SDLK_SPACE);
        return tookOff;
    }
};

TEST_F(PlayJumpFeel, AJumpPressedThreeFramesAfterRunningOffTheLedgeStillJumps) {
    StartLevelOne();
    ASSERT_TRUE(HeroFeel::IsLedgeGraceOn()) << "on by default";
    RunOffTheFirstLedge();
    Frames(2);
    ASSERT_FALSE(OnGround());
    KeyDown(SDLK_SPACE);
    Frames(1);
    EXPECT_TRUE(TookOff()) << "3 frames late";
    EXPECT_TRUE(Hero()->isTouchJump) << "a held jump";
}

TEST_F(PlayJumpFeel, WithLedgeGraceSwitchedOffTheLatePressFallsIntoThePit) {
    StartLevelOne();
    HeroFeel::SetLedgeGraceOn(false);
    RunOffTheFirstLedge();
    Frames(2);
    KeyDown(SDLK_SPACE);
    Frames(1);
    EXPECT_FALSE(TookOff());
    EXPECT_TRUE(FramesUntil([&] { return Game()->state == GameState::GAME_OVER; }, 300)) << "down the pit";
}

TEST_F(PlayJumpFeel, AJumpPressedThreeFramesBeforeLandingJumpsOnLanding) {
    StartLevelOne();
    ASSERT_TRUE(HeroFeel::IsJumpBufferOn()) << "on by default";
    EXPECT_TRUE(PressThreeFramesBeforeLanding());
    EXPECT_TRUE(Hero()->isTouchJump) << "still held: the whole jump";
}

TEST_F(PlayJumpFeel, WithTheJumpBufferSwitchedOffTheEarlyPressIsLost) {
    StartLevelOne();
    HeroFeel::SetJumpBufferOn(false);
    EXPECT_FALSE(PressThreeFramesBeforeLanding());
    Frames(30);
    EXPECT_TRUE(OnGround()) << "stays down";
}
