/*
 * Feeds command lines to the option parser and checks either the options it returns or the reason
 * it gives for refusing. Each line is written as one string and split into words first. Refusals
 * are tables of arguments with a piece of the expected message, so the wording around that piece
 * may change freely.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/GameOptions.hpp"

namespace {
// Splits on whitespace, so an empty line gives no arguments, and an argument that is empty or
// holds a space cannot be written this way.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}
}  // namespace

TEST(GameOptions, ALevelOrAnAttemptStartsInTheLevelScene) {
    struct Case {
        const char* args;
        const char* scene;
        int level;
    };
    // A level, replay or recording moves the start from SPLASH to GAME, but a scene named outright
    // wins, whether it comes before or after the level. A replay alone leaves the level at 0.
    for (const Case& c : {Case{"", "SPLASH", 0}, Case{"--level 7", "GAME", 7}, Case{"--level 7 --scene HOME", "HOME", 7},
                          Case{"--scene SELECTLEVEL --level 3", "SELECTLEVEL", 3}, Case{"--replay a.replay", "GAME", 0},
                          Case{"--record a.replay --level 2", "GAME", 2}}) {
        std::string error;
        auto o = GameOptions::Parse(Words(c.args), error);
        ASSERT_TRUE(o) << c.args << ": " << error;
        EXPECT_EQ(o->scene, c.scene) << c.args;
        EXPECT_EQ(o->level, c.level) << c.args;
    }
}

TEST(GameOptions, SeedsAndAttemptsThatCannotBeReplayedAreRefused) {
    std::string error;
    // This is 2^64 - 1, the largest 64-bit unsigned value, which a signed parse could not hold.
    auto seeded = GameOptions::Parse(Words("--seed 18446744073709551615"), error);
    ASSERT_TRUE(seeded) << error;
    EXPECT_EQ(seeded->seed, 18446744073709551615ull);
    EXPECT_FALSE(GameOptions::Parse({}, error)->seed) << "no seed: the clock's";

    struct Case {
        const char* args;
        const char* reason;
    };
    // Each line breaks one rule only where it can: the HOME case has its level, so the scene is
    // what gets refused, and the replay with a recording has one too.
    for (const Case& c : {Case{"--seed -1", "--seed needs a whole number"}, Case{"--seed", "--seed needs a value"},
                          Case{"--record a.replay", "--record needs --level N"},
                          Case{"--record a.replay --level 2 --scene HOME", "--record plays the GAME scene"},
                          Case{"--replay a.replay --scene SPLASH", "--replay plays the GAME scene"},
                          Case{"--replay a.replay --record b.replay --level 1", "cannot be used together"},
                          Case{"--level 0", "--level needs a whole number of at least 1"},
                          Case{"--refresh-rate 0", "--refresh-rate needs a whole number of at least 1"},
                          Case{"--refresh-rate 1440000", "--refresh-rate must be 1 to 1000"}}) {
        // Cleared for each case, so that a message left by the one before cannot satisfy the
        // search below.
        error.clear();
        EXPECT_FALSE(GameOptions::Parse(Words(c.args), error)) << c.args;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.args << ": " << error;
    }
}

// "--option=value" reads as "--option value" for every option with a value; a flag refuses one.
TEST(GameOptions, OptionEqualsValueAndTheWindowMode) {
    std::string error;
    auto o = GameOptions::Parse(
        Words("--level=7 --data-dir=/tmp/a=b --log-file=run.log --frames=0 --fullscreen --refresh-rate=144"), error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->refreshRate, 144);
    EXPECT_EQ(GameOptions::Parse({}, error)->refreshRate, 0) << "none given: the display's own";
    EXPECT_EQ(o->level, 7);
    // No scene was given; GAME follows from the level, in the joined form too.
    EXPECT_EQ(o->scene, "GAME");
    EXPECT_EQ(o->dataDir, "/tmp/a=b") << "only the first '=' splits";
    EXPECT_EQ(o->logFile, "run.log");
    // Zero is a valid frame count, unlike for the level and the refresh rate, which start at 1.
    EXPECT_EQ(o->frames, 0);
    EXPECT_EQ(o->fullscreen, true);
    EXPECT_EQ(GameOptions::Parse(Words("--fullscreen --windowed"), error)->fullscreen, false) << "the last one counts";
    // Fullscreen has three states: on, off, and not given at all, which must stay distinct from
    // off.
    EXPECT_FALSE(GameOptions::Parse({}, error)->fullscreen.has_value());
    EXPECT_TRUE(GameOptions::Parse(Words("--version"), error)->version);

    struct Case {
        const char* args;
        const char* reason;
    };
    // An empty value after '=' is refused by the option's own check, and "7x" shows that a number
    // must use up its whole value.
    for (const Case& c : {Case{"--dev=1", "--dev takes no value"}, Case{"--frames=", "--frames needs a whole number"},
                          Case{"--scene=", "--scene must be"}, Case{"--bogus=3", "unknown option --bogus"},
                          Case{"--level=7x", "--level needs a whole number"}}) {
        error.clear();
        EXPECT_FALSE(GameOptions::Parse(Words(c.args), error)) << c.args;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.args << ": " << error;
    }
}
