#include <string>
#include <vector>

#include "play/PlayGame.hpp"

#include "engine/ui/FocusNavigator.hpp"
#include "game/ui/GameScene.hpp"

// The screens, the dialogs and the pause through the keys and a gamepad alone, as a player without
// a mouse or a touch screen has the shipped game.
namespace {
constexpr int OPENED = 60;  // frames for a dialog's opening effect and its first focus

bool InState(GameScene* game, GameState state) { return game && game->state == state; }
}  // namespace

using PlayPause = PlayGame;

TEST_F(PlayPause, PAndAGamepadsStartPauseAndResumeAShippedLevel) {
    Start({"--scene", "GAME", "--level", "3"});
    ASSERT_TRUE(FramesUntil([&] { return InState(Game(), GameState::PLAY); }, 600));

    Key(SDLK_p);
    EXPECT_TRUE(InState(Game(), GameState::PAUSE));
    ASSERT_TRUE(FramesUntilLogged("Dialog opened: DialogGamePause", 5));
    Frames(OPENED);
    EXPECT_EQ(Focused(), "ButtonResume");
    Key(SDLK_p);
    EXPECT_TRUE(InState(Game(), GameState::PLAY)) << "P again resumes";
    Frames(10);
    EXPECT_TRUE(InState(Game(), GameState::PLAY)) << "and stays resumed";

    AttachPad();
    Pad(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(InState(Game(), GameState::PAUSE));
    ASSERT_TRUE(FramesUntil([&] { return LoggedCount("Dialog opened: DialogGamePause") == 2; }, 5));
    Frames(OPENED);
    Pad(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(InState(Game(), GameState::PLAY));

    // In play a gamepad's B fires and Escape pauses as the back key; the pause's B is back: resume.
    Pad(SDL_CONTROLLER_BUTTON_B);
    Frames(5);
    EXPECT_TRUE(InState(Game(), GameState::PLAY)) << "B in play is not back";
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(InState(Game(), GameState::PAUSE));
    Frames(OPENED);
    Pad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(InState(Game(), GameState::PLAY));
}

// From the splash screen to a level and back to the level select: one road, two devices.
class PlayMenus : public PlayGame {
protected:
    struct Device {
        std::function<void()> up, down, left, right, press, pause;
    };

    void Road(const Device& d) {
        ASSERT_TRUE(FramesUntilLogged("Scene loaded: HOME", 400));
        Frames(5);
        EXPECT_EQ(Focused(), "ButtonPlay");
        // The first arrow only shows the focus mark; Down then Up come back to PLAY.
        d.down();
        EXPECT_EQ(Focused(), "ButtonPlay");
        d.down();
        EXPECT_NE(Focused(), "ButtonPlay");
        d.up();
        EXPECT_EQ(Focused(), "ButtonPlay");
        d.press();
        ASSERT_TRUE(FramesUntilLogged("Scene loaded: SELECTLEVEL", 30));
        Frames(5);
        EXPECT_EQ(Focused(), "ItemLevel") << "the level played last (1)";
        d.press();
        ASSERT_TRUE(FramesUntilLogged("Scene loaded: GAME", 30));
        ASSERT_TRUE(FramesUntil([&] { return InState(Game(), GameState::PLAY); }, 600));
        EXPECT_EQ(Game()->level, 1);

        d.pause();
        ASSERT_TRUE(FramesUntilLogged("Dialog opened: DialogGamePause", 5));
        Frames(OPENED);
        EXPECT_EQ(Focused(), "ButtonResume");
        // Resume, restart, level select in a row: two to the left.
        d.left();
        d.left();
        EXPECT_EQ(Focused(), "ButtonSelectLevel");
        d.press();
        ASSERT_TRUE(FramesUntil([&] { return LoggedCount("Scene loaded: SELECTLEVEL") == 2; }, 30));
    }
};

TEST_F(PlayMenus, FromTheSplashToALevelAndBackToTheLevelSelectWithTheKeyboardAlone) {
    Start({});
    Road({[&] { Key(SDLK_UP); }, [&] { Key(SDLK_DOWN); }, [&] { Key(SDLK_LEFT); }, [&] { Key(SDLK_RIGHT); },
          [&] { Key(SDLK_RETURN); }, [&] { Key(SDLK_p); }});
}

TEST_F(PlayMenus, FromTheSplashToALevelAndBackToTheLevelSelectWithAGamepadAlone) {
    Start({});
    AttachPad();
    // Up and down on the D-pad, left and right on the stick.
    const auto stick = [&](int value) {
        PadAxis(SDL_CONTROLLER_AXIS_LEFTX, value);
        Frames(1);
        PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
        Frames(1);
    };
    Road({[&] { Pad(SDL_CONTROLLER_BUTTON_DPAD_UP); }, [&] { Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN); },
          [&] { stick(-30000); }, [&] { stick(30000); }, [&] { Pad(SDL_CONTROLLER_BUTTON_A); },
          [&] { Pad(SDL_CONTROLLER_BUTTON_START); }});
}

TEST_F(PlayMenus, ATouchHidesTheFocusMarkAndTheNextKeyBringsItBack) {
    Start({"--scene", "HOME"});
    ASSERT_TRUE(FramesUntilLogged("Scene loaded: HOME", 10));
    Key(SDLK_DOWN);
    ASSERT_TRUE(engine::FocusNavigator::Of(app().runtime())->markVisible());
    Tap({640, 40});  // the ground: no button
    EXPECT_FALSE(engine::FocusNavigator::Of(app().runtime())->markVisible());
    EXPECT_EQ(Focused(), "ButtonPlay") << "the focus stays where it was";
    Key(SDLK_DOWN);
    EXPECT_TRUE(engine::FocusNavigator::Of(app().runtime())->markVisible());
    EXPECT_EQ(Focused(), "ButtonPlay") << "the first key only shows the mark again";
}

// Every dialog the game has, answered by the keyboard alone: the focus starts on its main action
// and the keys close it.
struct DialogKeys {
    const char* dialog;
    const char* firstFocus;
    std::vector<SDL_Keycode> keys;  // pressed in turn, half a second apart
    // The home screen has the keys again at once (not after a toast, or with the quit question
    // that the back key also opens over the home screen).
    bool homeNext = true;
};

class PlayDialogKeys : public PlayGame, public ::testing::WithParamInterface<DialogKeys> {};

TEST_P(PlayDialogKeys, TheKeysAnswerIt) {
    const DialogKeys& row = GetParam();
    Start({"--scene", "HOME", "--dialog", row.dialog});
    ASSERT_TRUE(FramesUntilLogged(std::string("Dialog opened: ") + row.dialog, 10));
    const std::string view = std::string(row.dialog) + "Prefab";
    if (std::string(row.firstFocus) != "") {
        EXPECT_TRUE(FramesUntil([&] { return Focused() == row.firstFocus; }, 600)) << "focus on " << Focused();
    }
    Frames(OPENED);
    for (SDL_Keycode key : row.keys) {
        Key(key);
        Frames(30);
    }
    EXPECT_TRUE(FramesUntil([&] { return Find(view) == nullptr; }, 900)) << view << " still open";
    if (row.homeNext) {
        EXPECT_EQ(Focused(), "ButtonPlay") << "the home screen has the keys again";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryDialog, PlayDialogKeys,
    ::testing::Values(DialogKeys{"DialogGamePause", "ButtonResume", {SDLK_RETURN}},
                      DialogKeys{"DialogGameOver", "ButtonRestart", {SDLK_RETURN}},
                      DialogKeys{"DialogRevive", "ButtonOk", {SDLK_RIGHT, SDLK_RETURN}, false},
                      DialogKeys{"DialogLevelComplete", "ButtonNextLevel", {SDLK_RETURN}},
                      DialogKeys{"DialogLevelCompleteReward", "ButtonClaim", {SDLK_RETURN}, false},
                      DialogKeys{"DialogHomeReward", "ButtonClaim", {SDLK_ESCAPE}, false},
                      DialogKeys{"DialogShop", "", {SDLK_ESCAPE}, false},
                      DialogKeys{"DialogRate", "ButtonStar5", {SDLK_ESCAPE}, false},
                      DialogKeys{"DialogConfirm", "ButtonOk", {SDLK_RIGHT, SDLK_RETURN}},
                      DialogKeys{"DialogLeaderBoard", "ButtonClose", {SDLK_RETURN}},
                      DialogKeys{"DialogAchievement", "ButtonClose", {SDLK_RETURN}},
                      DialogKeys{"DialogSettings", "SliderMusic", {SDLK_ESCAPE}, false}),
    [](const ::testing::TestParamInfo<DialogKeys>& row) { return std::string(row.param.dialog); });

// A level started from the command line is played last without being unlocked: back on the level
// select the focus is on a level that opens (the page's first), so Return plays it.
TEST_F(PlayMenus, TheLevelSelectNeverFocusesALockedLevelPlayedLast) {
    Start({"--scene", "GAME", "--level", "3"});
    ASSERT_TRUE(FramesUntil([&] { return InState(Game(), GameState::PLAY); }, 600));
    Key(SDLK_p);
    ASSERT_TRUE(FramesUntilLogged("Dialog opened: DialogGamePause", 5));
    Frames(OPENED);
    Key(SDLK_LEFT);
    Key(SDLK_LEFT);
    ASSERT_EQ(Focused(), "ButtonSelectLevel");
    Key(SDLK_RETURN);
    ASSERT_TRUE(FramesUntilLogged("Scene loaded: SELECTLEVEL", 30));
    Frames(5);
    Key(SDLK_RETURN);
    ASSERT_TRUE(FramesUntil([&] { return InState(Game(), GameState::PLAY); }, 600));
    EXPECT_EQ(Game()->level, 1);
}
