/*
 * Records the input of a scripted run, carries it through its text form, and checks that playing
 * it back shows the game the same input frame by frame. An InputRecorder on one runtime makes the
 * recording and an InputPlayer on a second runtime feeds it back. Both runs read the static Input
 * state, so Input is reset before each of them. The other tests cover the header, the refusal of
 * damaged text and the optional feel line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/input/InputRecorder.hpp"
#include "support/ScopedIdentity.hpp"
#include "support/TempDir.hpp"

using namespace engine;

namespace {
// What the game sees of the input in one frame.
std::string Seen() {
    // The number of the held keys comes first, then a letter each for Right and Jump: D for
    // pressed in this frame, U for released, - for neither. Frame 2 of the script, where only
    // Right goes down, ends in "D-". Pointer events add their type but not their position.
    std::string s = std::to_string(InputRecording::HeldKeys());
    for (Key k : {Key::Right, Key::Jump}) s += Input::GetKeyDown(k) ? "D" : (Input::GetKeyUp(k) ? "U" : "-");
    for (const PointerEvent& p : Input::pointerEvents()) s += " p" + std::to_string(static_cast<int>(p.type));
    return s;
}

// Plays a scripted attempt by hand and records it; returns what each frame looked like.
std::vector<std::string> PlayByHand(InputRecording& out) {
    Input::Reset();
    Runtime runtime;
    // Attached before the first step so that frame 0 is recorded too. The 3 and 99 are the level
    // and seed that the replay test reads back.
    InputRecorder recorder(runtime, 3, 99);
    std::vector<std::string> seen;
    for (int frame = 0; frame < 40; ++frame) {
        // Opens the frame before the script presses anything; called after the presses, it would
        // end the frame whose edges they are.
        Input::BeginFrame();
        if (frame == 2) Input::PressKey(Key::Right);
        if (frame == 5) Input::PressKey(Key::Jump);
        if (frame == 6) Input::ReleaseKey(Key::Jump);
        // Down and up fall in the same frame, so the recording has to keep several pointer events
        // for one frame, in order.
        if (frame == 9) {
            Input::TouchDown(0, {100, 50});
            Input::TouchUp(0, {100, 50});
        }
        if (frame == 30) Input::ReleaseKey(Key::Right);
        runtime.Step();
        // Read after the step and before the next BeginFrame, while the edges of this frame still
        // stand. The replay loop reads at the same point.
        seen.push_back(Seen());
    }
    out = recorder.recording();
    return seen;
}
}  // namespace

// A replay begins with the header the program told the engine: the game's own (its stored replays
// begin with it), or another program's, which reads only its own.
TEST(InputRecording, BeginsWithTheProgramsHeaderAndReadsOnlyThat) {
    InputRecording recorded;
    recorded.level = 2;
    recorded.frames = 5;
    TempDir dir;
    const auto first = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        std::string line;
        std::getline(in, line);
        return line;
    };
    ASSERT_TRUE(recorded.Save(dir.path() / "game.replay"));
    EXPECT_EQ(first(dir.path() / "game.replay"), "bricklands-replay 1");
    std::string error;
    EXPECT_TRUE(InputRecording::Load(std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "replays/Level1.replay", error))
        << error;
    {
        // Inside this block the expected header is the other program's, so the game's file is
        // refused. When the block ends the game's identity is back, and the two files change roles
        // in the checks below.
        ScopedIdentity other("othergame");
        ASSERT_TRUE(recorded.Save(dir.path() / "other.replay"));
        EXPECT_EQ(first(dir.path() / "other.replay"), "othergame-recording 1");
        EXPECT_TRUE(InputRecording::Load(dir.path() / "other.replay", error)) << error;
        EXPECT_FALSE(InputRecording::Load(dir.path() / "game.replay", error));
    }
    EXPECT_FALSE(InputRecording::Load(dir.path() / "other.replay", error));
    const auto loaded = InputRecording::Load(dir.path() / "game.replay", error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->level, 2);
}

TEST(InputRecording, AReplayGivesTheGameTheSameInputEveryFrame) {
    InputRecording recorded;
    const std::vector<std::string> byHand = PlayByHand(recorded);
    EXPECT_EQ(recorded.frames, 40);
    EXPECT_EQ(recorded.level, 3);

    TempDir dir;
    ASSERT_TRUE(recorded.Save(dir.path() / "attempt.replay"));
    std::string error;
    auto loaded = InputRecording::Load(dir.path() / "attempt.replay", error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->seed, 99u);

    Input::Reset();
    Runtime runtime;
    InputPlayer player(runtime, *loaded);
    std::vector<std::string> replayed;
    // Nothing here presses a key or opens a frame: the step alone has to bring the recorded input.
    // The lists are compared by length as well, so the player must finish after exactly 40 steps.
    while (!player.finished()) {
        runtime.Step();
        replayed.push_back(Seen());
    }
    EXPECT_EQ(replayed, byHand);
}

TEST(InputRecording, DamagedFilesAreRefusedWithAReason) {
    const std::string good = "bricklands-replay 1\nlevel 2\nseed 7\nframes 10\nf 0 k 0\nf 4 k 2 p d 0 1 2\nend\n";
    std::string error;
    ASSERT_TRUE(InputRecording::Parse(good, error)) << error;
    struct Case {
        std::string text;
        const char* reason;
    };
    for (const Case& c : {Case{"", "first line"}, Case{"some other file\n", "first line"},
                          Case{"bricklands-replay 1\nlevel x\n", "header"},
                          Case{good.substr(0, good.size() - 4), "cut short"},
                          Case{"bricklands-replay 1\nlevel 2\nseed 7\nframes 10\nf 4 k 0\nf 3 k 0\nend\n", "line 6"},
                          Case{"bricklands-replay 1\nlevel 2\nseed 7\nframes 10\nf 12 k 0\nend\n", "line 5"},
                          Case{"bricklands-replay 1\nlevel 2\nseed 7\nframes 10\nf 1 k 0 p q 0 1 2\nend\n", "pointer"}}) {
        // Emptied so that the reason left by the previous case cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(InputRecording::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(InputRecording, TheFeelLineIsKeptInOrderAndOptional) {
    const std::string head = "bricklands-replay 1\nlevel 2\nseed 7\nframes 10\n";
    std::string error;
    auto without = InputRecording::Parse(head + "f 0 k 0\nend\n", error);
    ASSERT_TRUE(without) << error;
    EXPECT_TRUE(without->feel.empty());
    EXPECT_EQ(without->ToText().find("feel"), std::string::npos) << "none written where none was read";

    auto with = InputRecording::Parse(head + "feel ledge-grace 6 jump-buffer 0\nf 0 k 0\nend\n", error);
    ASSERT_TRUE(with) << error;
    // A list of pairs, not a map, so the order is compared too: sorting by name would put
    // jump-buffer first. Zero is a valid value.
    const std::vector<std::pair<std::string, int>> feel{{"ledge-grace", 6}, {"jump-buffer", 0}};
    EXPECT_EQ(with->feel, feel);
    auto again = InputRecording::Parse(with->ToText(), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->feel, feel);
    EXPECT_EQ(again->changes.size(), 1u);

    // In turn: no pairs, a name without a value, a negative value, a value that is no number, a
    // repeated name, a number too large for a 32-bit int, and a feel line after the first frame
    // line.
    for (const char* broken : {"feel\n", "feel ledge-grace\n", "feel ledge-grace -1\n", "feel ledge-grace x\n",
                               "feel a 1 a 2\n", "feel a 99999999999\n", "f 0 k 0\nfeel a 1\n"}) {
        error.clear();
        EXPECT_FALSE(InputRecording::Parse(head + broken + "end\n", error)) << broken;
        EXPECT_NE(error.find(" at line "), std::string::npos) << broken << ": " << error;
    }
}
