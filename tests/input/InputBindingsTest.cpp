/*
 * Checks the table that turns keyboard keys, pad buttons and axis directions into the game's keys:
 * writing the defaults on a first start, laying a player's file over them, and falling back when
 * the file cannot be parsed. The tests load from a temporary folder or take the defaults directly,
 * then look up single physical inputs. A lookup returns a list, because one input may give several
 * keys at once.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>  // the test target has no SDL include path of its own

#include <fstream>

#include "engine/core/Resources.hpp"
#include "engine/input/InputBindings.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDir.hpp"

using namespace engine;

namespace {
// The temporary stream is closed when the statement ends, so a load that follows sees the whole
// text. Binary mode keeps it byte for byte, as the later comparison with the file needs.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}
}  // namespace

TEST(InputBindings, FirstStartWritesTheDefaultsAndReadsThemBack) {
    TempDir dir;
    // The "data" folder does not exist yet, so the call has to make the folder as well as the
    // file.
    InputBindings first = InputBindings::LoadOrCreate(dir.path() / "data");
    const auto file = dir.path() / "data" / InputBindings::FILE_NAME;
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(*Resources::ReadText(file), InputBindings::Defaults().ToJson());

    InputBindings again = InputBindings::LoadOrCreate(dir.path() / "data");
    EXPECT_EQ(again.ToJson(), first.ToJson());
    EXPECT_EQ(again.ForKeycode(SDLK_z), std::vector<Key>{Key::Jump});
    EXPECT_EQ(again.ForAxis(SDL_CONTROLLER_AXIS_LEFTX, true), std::vector<Key>{Key::Right});
}

TEST(InputBindings, PlayerRemapsSomeActionsAndTheRestKeepTheirDefaults) {
    TempDir dir;
    // The two sections are read separately: the empty list takes Fire off the keyboard, while on
    // the pad the bare string "b" is refused and Fire keeps its default buttons. In a valid list
    // an unknown name is dropped and the rest still count, so Jump ends up on W alone.
    WriteText(dir.path() / InputBindings::FILE_NAME,
              R"({"keys": {"Jump": ["W", "Nonsense Key"], "Fire": [], "Teleport": ["T"]},
                  "gamepad": {"Jump": ["y", "lefttrigger+"], "Fire": "b"}})");
    LogCapture log;
    InputBindings b = InputBindings::LoadOrCreate(dir.path());
    EXPECT_EQ(b.ForKeycode(SDLK_w), std::vector<Key>{Key::Jump});
    EXPECT_EQ(b.ForKeycode(SDLK_SPACE), (std::vector<Key>{Key::Space, Key::Submit})) << "Space no longer jumps";
    EXPECT_TRUE(b.ForKeycode(SDLK_x).empty()) << "an empty list unbinds";
    EXPECT_EQ(b.ForKeycode(SDLK_LEFT), std::vector<Key>{Key::Left}) << "not mentioned: default";
    EXPECT_EQ(b.ForButton(SDL_CONTROLLER_BUTTON_Y), std::vector<Key>{Key::Jump});
    EXPECT_EQ(b.ForButton(SDL_CONTROLLER_BUTTON_A), std::vector<Key>{Key::Submit}) << "A no longer jumps";
    // The plus sign in "lefttrigger+" picks the positive direction, which is the true passed here.
    EXPECT_EQ(b.ForAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, true), std::vector<Key>{Key::Jump});
    EXPECT_EQ(b.ForButton(SDL_CONTROLLER_BUTTON_B), (std::vector<Key>{Key::Fire, Key::Cancel})) << "a bad entry keeps its default";
    EXPECT_TRUE(log.Contains("unknown key \"Nonsense Key\" for Jump"));
    EXPECT_TRUE(log.Contains("unknown action \"Teleport\""));
    EXPECT_TRUE(log.Contains("\"Fire\" is not a list of names"));
}

TEST(InputBindings, BrokenFileIsLoggedAndLeftAlone) {
    TempDir dir;
    const auto file = dir.path() / InputBindings::FILE_NAME;
    // The text stops inside a list, so it fails to parse as a whole.
    WriteText(file, "{\"keys\": [");
    LogCapture log;
    InputBindings b = InputBindings::LoadOrCreate(dir.path());
    EXPECT_EQ(b.ToJson(), InputBindings::Defaults().ToJson());
    EXPECT_TRUE(log.Contains("using the default input bindings"));
    EXPECT_EQ(*Resources::ReadText(file), "{\"keys\": [") << "the player's file is not overwritten";
}

TEST(InputBindings, TheDefaultsPauseWorkTheMenusAndAreAllKnownKeys) {
    LogCapture log;
    InputBindings b = InputBindings::Defaults();
    EXPECT_FALSE(log.Contains("unknown")) << "a built-in default the keyboard does not have";
    EXPECT_EQ(b.ForKeycode(SDLK_p), std::vector<Key>{Key::Pause});
    EXPECT_EQ(b.ForButton(SDL_CONTROLLER_BUTTON_START), std::vector<Key>{Key::Pause});
    EXPECT_EQ(b.ForKeycode(SDLK_RETURN), (std::vector<Key>{Key::Enter, Key::Submit}));
    EXPECT_EQ(b.ForButton(SDL_CONTROLLER_BUTTON_A), (std::vector<Key>{Key::Jump, Key::Submit}));
    EXPECT_EQ(b.ForKeycode(SDLK_MENU), std::vector<Key>{Key::Menu});
    // SDL treats the Application key and the Menu key as different keys; the defaults bind only
    // Menu.
    EXPECT_EQ(b.ToJson().find("Application"), std::string::npos);
}
