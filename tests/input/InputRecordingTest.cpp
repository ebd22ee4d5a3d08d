#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/input/InputRecorder.hpp"
#include "support/TempDir.hpp"

using namespace engine;

namespace {
// What the game sees of the input in one frame.
std::string Seen() {
    std::string s = std::to_string(InputRecording::HeldKeys());
    for (Key k : {Key::Right, Key::Jump}) s += Input::GetKeyDown(k) ? "D" : (Input::GetKeyUp(k) ? "U" : "-");
    for (const PointerEvent& p : Input::pointerEvents()) s += " p" + std::to_string(static_cast<int>(p.type));
    return s;
}

// Plays a scripted attempt by hand and records it; returns what each frame looked like.
std::vector<std::string> PlayByHand(InputRecording& out) {
    Input::Reset();
    Runtime runtime;
    InputRecorder recorder(runtime, 3, 99);
    std::vector<std::string> seen;
    for (int frame = 0; frame < 40; ++frame) {
        Input::BeginFrame();
        if (frame == 2) Input::PressKey(Key::Right);
        if (frame == 5) Input::PressKey(Key::Jump);
        if (frame == 6) Input::ReleaseKey(Key::Jump);
        if (frame == 9) {
            Input::TouchDown(0, {100, 50});
            Input::TouchUp(0, {100, 50});
        }
        if (frame == 30) Input::ReleaseKey(Key::Right);
        runtime.Step();
        seen.push_back(Seen());
    }
    out = recorder.recording();
    return seen;
}
}  // namespace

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
        error.clear();
        EXPECT_FALSE(InputRecording::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}
