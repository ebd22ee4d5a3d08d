/*
 * Builds a whole level from a map file and checks that the placed fixtures arrive with their
 * fields, links, waypoints and sizes, and that paths still fit when the level is moved. BuildLevel
 * runs the level builder with the game's own options; the tests then find objects in the runtime
 * by name, type or tag. A step has to follow the build before the results are read, because
 * objects take up their starting places in it. Only and BoxOf throw when their search fails, which
 * gtest reports as a failed test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/level/TiledLevelBuilder.hpp"
#include "engine/ui/Text.hpp"
#include "game/world/FireFly.hpp"
#include "game/world/Flag.hpp"
#include "game/world/Ladder.hpp"
#include "game/world/MileStone.hpp"
#include "game/world/MusicArea.hpp"
#include "game/world/Pipe.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/Trampoline.hpp"
#include "support/LogCapture.hpp"
#include "world/FixtureTestWorld.hpp"

using engine::Vec3;

namespace {

// A level map placing every fixture template with its per-placement fields.
class FixtureLevelTest : public FixtureTestWorld {
protected:
    engine::GameObject* BuildLevel() {
        // Built from the source directory, so the test does not depend on the directory it is
        // started in.
        const auto file = std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "tests/fixtures/levels/fixtures/Fixtures.tmj";
        return engine::TiledLevelBuilder::BuildFromFile(file, nullptr, LevelLoader::BuildOptions());
    }
    // Two of a kind are as wrong as none, since the caller could not tell which one it got. It
    // throws because gtest's ASSERT macros work only in functions that return void.
    template <typename T>
    T* Only() {
        auto all = runtime->FindObjectsOfType<T>();
        if (all.size() != 1) throw std::runtime_error("expected one of a kind, found " + std::to_string(all.size()));
        return all.front();
    }
    // Compares world positions, so it holds for objects nested under others too. z is not checked.
    static void ExpectAt(const engine::GameObject& o, Vec3 at) {
        const Vec3 p = o.transform().position();
        EXPECT_NEAR(p.x, at.x, 1e-4f) << o.name;
        EXPECT_NEAR(p.y, at.y, 1e-4f) << o.name;
    }
    engine::BoxCollider2D& BoxOf(const std::string& tag) {
        engine::GameObject* o = runtime->FindWithTag(tag);
        if (!o) throw std::runtime_error("no " + tag);
        return *o->GetComponent<engine::BoxCollider2D>();
    }
};

TEST_F(FixtureLevelTest, EveryFixtureBuildsFromTheMapWithItsFieldsAndLinks) {
    LogCapture log;
    ASSERT_NE(BuildLevel(), nullptr);
    Step();
    // Covers the build and the first frame: one logged line from either fails the test and is
    // shown as the message.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    auto* entry = runtime->Find("PipeIn")->GetComponent<Pipe>();
    auto* exit = runtime->Find("PipeOut")->GetComponent<Pipe>();
    EXPECT_EQ(entry->inType, Pipe::InType::DOWN);
    EXPECT_EQ(entry->pipeOut.Get(), exit);
    EXPECT_EQ(exit->outType, Pipe::OutType::UP);
    EXPECT_FALSE(exit->pipeOut);
    ExpectAt(*exit->gameObject(), {29, 3, 0});
    // The spot where the hero appears lies 2 units above the exit pipe at y 3, which fits its
    // outType of UP.
    ExpectAt(*exit->playerDisplay.Get(), {29, 5, 0});

    auto* ladder = runtime->Find("Ladder")->GetComponent<Ladder>();
    EXPECT_EQ(ladder->ladderType, Ladder::LadderType::MOVE_STEP_LOOP);
    EXPECT_EQ(ladder->velocity, Vec3(3, 4, 0));
    // Asserted rather than expected, because the next line reads index 2.
    ASSERT_EQ(ladder->moveSteps.size(), 3u);
    ExpectAt(*ladder->moveSteps[2].Get(), {14, 8, 0});
    ExpectAt(*ladder->gameObject(), {10, 6, 0});  // a moving platform starts on its first waypoint

    // Placed as polylines, they take the line's points as their waypoints.
    EXPECT_EQ(Only<FireFly>()->waypoints.size(), 2u);
    auto* pathLadder = runtime->Find("PathLadder")->GetComponent<Ladder>();
    EXPECT_EQ(pathLadder->ladderType, Ladder::LadderType::MOVE_STEP);
    // Points of a polyline land in waypoints, while the platform above got its markers through
    // moveSteps.
    EXPECT_EQ(pathLadder->waypoints.size(), 2u);

    EXPECT_EQ(Only<MileStone>()->id, 2);
    EXPECT_EQ(Only<MileStone>()->gameObject()->tag, "MileStone");
    EXPECT_EQ(Only<MileStone>()->textContent->text, "100M");
    EXPECT_EQ(Only<Flag>()->steps.size(), 4u);
    EXPECT_NE(runtime->Find("Castle")->transform().Find("CastleDoor"), nullptr);
    EXPECT_FLOAT_EQ(Only<Trampoline>()->forceVelocityY, 25);
    EXPECT_EQ(Only<MusicArea>()->music, ESound::MUSIC_GAME_2);

    // Zones take their size from the placement.
    struct Zone {
        const char* tag;
        engine::Vec2 size;
    };
    for (const Zone z : {Zone{"Water", {3, 1}}, Zone{"SeaCollider", {10, 4}}, Zone{"MusicArea", {10, 4}}}) {
        SCOPED_TRACE(z.tag);
        EXPECT_EQ(BoxOf(z.tag).size, z.size);
        EXPECT_TRUE(BoxOf(z.tag).isTrigger);
    }
}

TEST_F(FixtureLevelTest, PolylinePlacementsMoveAlongTheirLinesWhereverTheLevelStands) {
    engine::GameObject* holder = runtime->CreateObject("GameScene");
    holder->transform().localPosition = {100, -20, 0};
    ASSERT_NE(BuildLevel(), nullptr);
    // Two levels up from the fireball is the node that gets hung under the holder. Passing false
    // keeps its local position, so the level shifts by the holder's offset. This happens before
    // the first step, so the paths start with the offset in place.
    Only<FireFly>()->gameObject()->transform().parent()->parent()->SetParent(&holder->transform(), false);
    struct Path {
        const char* what;
        engine::Transform* mover;
        Vec3 from, to;  // in the map's units
    };
    const Vec3 offset{100, -20, 0};
    for (const Path path : {Path{"fireball", &Only<FireFly>()->transform(), {18, 2, 0}, {18, 5, 0}},
                            Path{"platform", &runtime->Find("PathLadder")->transform(), {6, 9, 0}, {11, 9, 0}}}) {
        SCOPED_TRACE(path.what);
        // The limits start out reversed, so the first position seen replaces both.
        Vec3 low{1e9f, 1e9f, 0}, high{-1e9f, -1e9f, 0};
        // Eight seconds must cover the fireball's wait of up to 2 s and a full leg of either
        // mover. The platform is measured second and has been moving since the first loop, which
        // does not matter because only the extremes of its path are kept.
        for (int i = 0; i < FramesIn(8); ++i) {
            Step();
            // Takes the level's offset off again, so a world position of (118, -18) compares as
            // (18, 2) in the map.
            const Vec3 p = path.mover->position() - offset;
            low = {std::min(low.x, p.x), std::min(low.y, p.y), 0};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), 0};
        }
        // The extremes must equal the ends of the line, which rules out falling short and
        // overshooting as well as drifting sideways. This works because from is not greater than
        // to on either axis.
        EXPECT_NEAR(low.x, path.from.x, 1e-3f);
        EXPECT_NEAR(low.y, path.from.y, 1e-3f);
        EXPECT_NEAR(high.x, path.to.x, 1e-3f);
        EXPECT_NEAR(high.y, path.to.y, 1e-3f);
    }
}

}  // namespace
