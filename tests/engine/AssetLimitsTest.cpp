/*
 * Feeds the asset and settings loaders input that is too deep, too large, out of range or
 * incomplete, and checks both what they return and what they log. The input is built in memory or
 * in a temporary directory, with a LogCapture in place before the loader runs so that its messages
 * can be searched. The results differ by kind: some input is refused outright, while elsewhere a
 * default takes the place of the bad value and the rest is still used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Resources.hpp"
#include "engine/input/InputBindings.hpp"
#include "engine/input/InputRecording.hpp"
#include "engine/render/PngImage.hpp"
#include "engine/render/SpriteAtlas.hpp"
#include "engine/tilemap/TiledMap.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDir.hpp"
#include "support/WavFile.hpp"

using namespace engine;

namespace {
// Brackets are balanced, so Nested(3) is "[[[]]]" and depth is the only thing a reader can object
// to. The depth must not be negative, as the cast would turn it into an enormous size.
std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }
}  // namespace

// Every JSON reader of the game's files refuses text nested past the one limit, and says which file.
TEST(AssetLimits, DeeplyNestedJsonIsRefusedByEveryFileReader) {
    const std::string deep = R"({"width": 2, "deep": )" + Nested(50000) + "}";
    struct Case {
        const char* origin;
        std::function<bool(const std::string& text)> read;  // true when something was made of it
    };
    const Case cases[] = {
        {"level Deep.tmj", [](const std::string& text) { return TiledMap::Parse(text, "Deep.tmj", ".").has_value(); }},
        {"atlas.json", [](const std::string& text) { return SpriteAtlas().LoadText(text, "atlas.json", "."); }},
        {"input.json",
         [](const std::string& text) {
             // The bindings fall back to the defaults, which bind Escape.
             return InputBindings::Parse(text, "input.json").ForKeycode(27).empty();
         }},
    };
    for (const Case& c : cases) {
        // A fresh capture for each reader, so a message left by the one before cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_FALSE(c.read(deep)) << c.origin;
        EXPECT_TRUE(log.Contains(std::string(c.origin) + " is nested deeper than 64 levels")) << c.origin;
    }
    LogCapture log;
    // The outer object is a level too: 63 brackets inside it make exactly 64, the deepest text
    // still accepted.
    EXPECT_TRUE(SpriteAtlas().LoadText(R"({"deep": )" + Nested(63) + "}", "atlas.json", ".")) << "64 levels are read";
}

// Files larger than their kind may be, or endless ones, are refused without being read whole.
TEST(AssetLimits, FilesLinkedToAnEndlessDeviceAreRefused) {
    TempDir dir;
    // /dev/zero never reaches an end, so a loader that read until the end of its file would not
    // return.
    std::filesystem::create_symlink("/dev/zero", dir.path() / "input.json");
    std::filesystem::create_symlink("/dev/zero", dir.path() / "Level1.tmj");
    std::filesystem::create_symlink("/dev/zero", dir.path() / "Level1.replay");
    std::filesystem::create_symlink("/dev/zero", dir.path() / "sheet.png");
    std::filesystem::create_symlink("/dev/zero", dir.path() / "sound.wav");
    LogCapture log;
    // Keycode 27 is Escape, which the defaults bind, so a binding found here shows the fallback
    // was taken.
    EXPECT_FALSE(InputBindings::LoadOrCreate(dir.path()).ForKeycode(27).empty()) << "the defaults";
    EXPECT_FALSE(TiledMap::Load(dir.path() / "Level1.tmj"));
    std::string error;
    EXPECT_FALSE(InputRecording::Load(dir.path() / "Level1.replay", error));
    EXPECT_FALSE(PngImage().Load(dir.path() / "sheet.png"));
    // The audio system is reached through static calls, so it is reset before and after to keep
    // its state from passing between tests.
    AudioSystem::Reset();
    // A failed load still gives a clip that can be asked; IsValid tells that it holds no sound.
    EXPECT_FALSE(AudioSystem::LoadClip((dir.path() / "sound.wav").string())->IsValid());
    AudioSystem::Reset();
    EXPECT_EQ(log.Count("is larger than"), 3) << "input, level, replay";
    EXPECT_EQ(log.Count("is not a file"), 2) << "picture, sound";
}

TEST(AssetLimits, APictureClaimingHugeSidesIsRefusedBeforeItIsDecoded) {
    TempDir dir;
    // A PNG signature and an IHDR chunk of 60000 x 60000 pixels, and nothing after it.
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 0, 0xea, 0x60, 0, 0, 0xea, 0x60, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load opens it.
    std::ofstream(dir.path() / "huge.png", std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
    LogCapture log;
    // At four bytes a pixel this picture would take 14.4 billion bytes, so the sides have to be
    // judged from the header alone.
    EXPECT_FALSE(PngImage().Load(dir.path() / "huge.png"));
    EXPECT_TRUE(log.Contains("claims 60000x60000 pixels"));
}

// Numbers of the atlas beyond what a sheet can hold read as the defaults instead of being cast.
TEST(AssetLimits, AtlasNumbersOutOfRangeAreBounded) {
    SpriteAtlas atlas;
    LogCapture log;
    // 1e300 does not fit a float, and 1e19 is beyond a signed 64-bit integer, which ends near
    // 9.2e18; casting a double to an integer type that cannot hold it is undefined in C++. The
    // load still succeeds, because a bad entry does not condemn the whole atlas.
    ASSERT_TRUE(atlas.LoadText(R"({"frames": {
        "ok": {"sheet": "s.png", "x": 0, "y": 0, "w": 16, "h": 16, "pivotX": 1e300},
        "wide": {"sheet": "s.png", "x": 0, "y": 0, "w": 1e19, "h": 16}},
      "animations": {"fast": {"fps": 1e19, "frames": ["ok"]}, "back": {"fps": -1e19, "frames": ["ok"]}}})",
                               "atlas.json", "."));
    ASSERT_NE(atlas.FindFrame("ok"), nullptr);
    // A bad pivot is replaced by 0.5 and the frame is kept, whereas a bad rectangle below costs
    // the frame itself.
    EXPECT_FLOAT_EQ(atlas.FindFrame("ok")->pivotX, 0.5f);
    EXPECT_EQ(atlas.FindFrame("wide"), nullptr);
    EXPECT_TRUE(log.Contains("frame wide has a bad rectangle"));
    for (const char* name : {"fast", "back"}) {
        ASSERT_NE(atlas.FindAnimation(name), nullptr);
        // Both signs end at the default rate of 12, not at the nearest limit.
        EXPECT_FLOAT_EQ(atlas.FindAnimation(name)->fps, 12) << name;
        EXPECT_TRUE(log.Contains(std::string("animation ") + name + " has a rate out of range")) << name;
    }
}

// Files that would fail without a word are named in the log.
TEST(AssetLimits, BrokenTilesetsAndCutShortSoundsAreLogged) {
    TempDir dir;
    for (const char* sizes : {R"("columns": 0, "tilewidth": 16, "tileheight": 16)", R"("columns": 4, "tilewidth": 0, "tileheight": 16)"}) {
        LogCapture log;
        // Everything but the spliced sizes fits together: a picture 64 wide holds four tiles of
        // 16. Only the zero columns or the zero tile width can leave the tileset empty.
        const std::string map = std::string(R"({"type": "map", "orientation": "orthogonal", "width": 2, "height": 1,
            "tilewidth": 16, "tileheight": 16, "infinite": false, "layers": [],
            "tilesets": [{"firstgid": 1, "name": "ground", "image": "ground.png", "imagewidth": 64, "imageheight": 16,
                          "tilecount": 4, )") + sizes + "}]}";
        // The map itself still parses, so the log is the only sign of the empty tileset.
        EXPECT_TRUE(TiledMap::Parse(map, "Bad.tmj", dir.path()));
        EXPECT_TRUE(log.Contains("cut no tiles from its picture")) << sizes;
    }
    WriteWav(dir.path() / "cut.wav", 0.5);
    // Half a second of this sound is 22050 bytes. Of the 2000 bytes kept, 44 come before the sound
    // data, which leaves the 1956 named in the message.
    std::filesystem::resize_file(dir.path() / "cut.wav", 2000);
    LogCapture log;
    AudioSystem::Reset();
    AudioSystem::LoadClip((dir.path() / "cut.wav").string());
    AudioSystem::Reset();
    EXPECT_TRUE(log.Contains("cut.wav is cut short: its sound data should be 22050 bytes, the file holds 1956"));
}

TEST(AssetLimits, AnActionLeftWithoutAKeyKeepsItsDefaults) {
    LogCapture log;
    // An unknown key name counts as no key, just like an empty list. The gamepad part names only
    // Left, so Fire keeps its default button and needs no key, while Left has lost both.
    const InputBindings b = InputBindings::Parse(
        R"({"keys": {"Escape": [], "Left": ["NoSuchKey"], "Fire": [], "Menu": []}, "gamepad": {"Left": []}})", "input.json");
    EXPECT_FALSE(b.ForKeycode(27).empty()) << "Escape still leaves, although the pad's back button is bound";
    EXPECT_TRUE(log.Contains("input.json: Escape has no key; keeping its default keys"));
    EXPECT_TRUE(log.Contains("input.json: Left has no key")) << "neither key nor button";
    EXPECT_TRUE(log.Contains("input.json: Menu has no key")) << "no button by default";
    EXPECT_FALSE(log.Contains("Fire has no key")) << "still on the pad";
}
