#include <string>
#include <vector>

#include "app/DialogByName.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Button.hpp"
#include "game/ui/BaseButton.hpp"
#include "play/PlayGame.hpp"

// Every shipped scene and every dialog view, opened as the game opens them: each of its buttons
// has the interface button that takes its clicks, and no click listener went to a missing
// button. A pad without one looks alive and does nothing (the level's fire pad did).
namespace {

struct Screen {
    std::string scene;
    std::string dialog;  // empty: the scene alone
};

std::vector<Screen> Screens() {
    std::vector<Screen> screens{{"SPLASH", ""}, {"HOME", ""}, {"SELECTLEVEL", ""}, {"GAME", ""}};
    for (const std::string& name : DialogByName::Names()) screens.push_back({"HOME", name});
    return screens;
}

class PlayButtons : public PlayGame, public ::testing::WithParamInterface<Screen> {};

TEST_P(PlayButtons, EveryButtonTakesClicksAndEveryListenerHasItsButton) {
    const Screen& screen = GetParam();
    std::vector<std::string> args{"--scene", screen.scene};
    if (screen.scene == "GAME") args.insert(args.end(), {"--level", "1"});
    if (!screen.dialog.empty()) args.insert(args.end(), {"--dialog", screen.dialog});
    Start(args);
    ASSERT_TRUE(FramesUntilLogged("Scene loaded: " + screen.scene, 30));
    Frames(60);  // the dialog opens, the views start and bind their buttons

    EXPECT_FALSE(Logged("has no Button")) << "a stored button without its interface button";
    EXPECT_FALSE(Logged("which has no Button")) << "a click listener set on a button that cannot click";
    EXPECT_FALSE(Logged("OnButtonClick: no button")) << "a click listener set on nothing";
    const auto buttons = engine::Runtime::Current().FindObjectsOfType<BaseButton>(true);
    for (const BaseButton* b : buttons) {
        EXPECT_NE(b->button.Get(), nullptr) << b->gameObject()->name << " has no Button";
    }
    if (screen.scene != "SPLASH" && screen.dialog != "Toast") {
        EXPECT_FALSE(buttons.empty()) << "nothing was checked";
    }
}

INSTANTIATE_TEST_SUITE_P(PlayShipped, PlayButtons, ::testing::ValuesIn(Screens()),
                         [](const ::testing::TestParamInfo<Screen>& p) {
                             return p.param.scene + (p.param.dialog.empty() ? "" : "_" + p.param.dialog);
                         });

}  // namespace
