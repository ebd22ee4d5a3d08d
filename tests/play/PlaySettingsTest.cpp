#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "play/PlayGame.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/input/InputSettings.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/i18n/Localization.hpp"
#include "game/data/GameSettings.hpp"
#include "game/player/HeroFeel.hpp"
#include "game/player/Player.hpp"
#include "game/ui/DialogSettingsPrefab.hpp"
#include "game/ui/GameScene.hpp"
#include "game/ui/SoundManager.hpp"

// The settings dialog as a player has it: opened from the pause dialog and from HOME, worked by
// the keyboard alone, by a gamepad alone and by the mouse, its keys remapped through SDL's queue.
namespace {
constexpr int OPENED = 60;  // frames for a dialog's opening effect and its first focus

bool InState(GameScene* game, GameState state) { return game && game->state == state; }

std::string TextOf(engine::GameObject* o) {
    engine::Text* t = o ? o->GetComponentInChildren<engine::Text>(true) : nullptr;
    return t ? t->text : "<none>";
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

using PlaySettings = PlayGame;

// The road of the issue, keys alone: pause, settings, CONTROLS, Jump becomes K by pressing K; K
// jumps in the level and Space no longer does; Fire on K shows the clash; reset restores.
TEST_F(PlaySettings, KeysRemapJumpToKWhichJumpsInTheLevelAndResetRestores) {
    Start({"--scene", "GAME", "--level", "3"});
    ASSERT_TRUE(FramesUntil([&] { return InState(Game(), GameState::PLAY); }, 600));
    Key(SDLK_p);
    Frames(OPENED);
    ASSERT_EQ(Focused(), "ButtonResume");
    Key(SDLK_DOWN);
    ASSERT_EQ(Focused(), "ButtonSettings") << "the settings sit under Resume";
    Key(SDLK_RETURN);
    ASSERT_TRUE(FramesUntilLogged("Dialog opened: DialogSettings", 5));
    Frames(OPENED);
    EXPECT_EQ(Focused(), "SliderMusic");
    Key(SDLK_UP);
    Key(SDLK_RIGHT);
    ASSERT_EQ(Focused(), "TabControls");
    Key(SDLK_RETURN);
    Frames(2);
    for (int i = 0; i < 5; ++i) Key(SDLK_DOWN);
    ASSERT_EQ(Focused(), "Key4") << "the JUMP row's keyboard cell";
    Key(SDLK_RETURN);
    Frames(1);
    EXPECT_EQ(TextOf(Find("Key4")), "PRESS A KEY");
    Key(SDLK_k);
    Frames(1);
    EXPECT_EQ(TextOf(Find("Key4")), "K");
    const std::filesystem::path file = data().path() / "input.json";
    EXPECT_NE(ReadFile(file).find("\"Jump\": [\n      \"K\"\n    ]"), std::string::npos) << ReadFile(file);

    // Escape closes the settings only; the next one resumes the level.
    Key(SDLK_ESCAPE);
    Frames(3);
    EXPECT_EQ(Find("DialogSettingsPrefab"), nullptr);
    EXPECT_TRUE(InState(Game(), GameState::PAUSE)) << "the Escape that closed the settings did not resume";
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(FramesUntil([&] { return InState(Game(), GameState::PLAY); }, 5));
    ASSERT_TRUE(FramesUntil([&] { return Hero() && Hero()->velocity.y == 0; }, 120)) << "standing";
    KeyDown(SDLK_SPACE);
    Frames(6);
    KeyUp(SDLK_SPACE);
    EXPECT_LE(Hero()->velocity.y, 0) << "Space no longer jumps";
    ASSERT_TRUE(FramesUntil([&] { return Hero()->velocity.y == 0; }, 120));
    KeyDown(SDLK_k);
    Frames(6);
    EXPECT_GT(Hero()->velocity.y, 0) << "K jumps";
    KeyUp(SDLK_k);

    // Fire on K too: both cells turn red and the clash is named.
    Key(SDLK_p);
    Frames(OPENED);
    Key(SDLK_DOWN);
    Key(SDLK_RETURN);
    Frames(OPENED);
    Key(SDLK_UP);
    Key(SDLK_RIGHT);
    Key(SDLK_RETURN);
    Frames(2);
    for (int i = 0; i < 6; ++i) Key(SDLK_DOWN);
    ASSERT_EQ(Focused(), "Key5") << "the FIRE row";
    Key(SDLK_RETURN);
    Key(SDLK_k);
    Frames(1);
    EXPECT_EQ(TextOf(Find("Conflicts")), "K DOES JUMP AND FIRE");
    auto sprite = [&](const char* name) {
        engine::GameObject* o = Find(name);
        auto* image = o ? o->GetComponent<engine::Image>() : nullptr;
        return image ? image->sprite() : std::string();
    };
    EXPECT_EQ(sprite("Key4"), "Images/button-red");
    EXPECT_EQ(sprite("Key5"), "Images/button-red");
    EXPECT_EQ(sprite("Key6"), "Images/button-blue");

    for (int i = 0; i < 4; ++i) Key(SDLK_DOWN);
    ASSERT_EQ(Focused(), "ButtonReset");
    Key(SDLK_RETURN);
    Frames(1);
    EXPECT_EQ(TextOf(Find("Conflicts")), "");
    EXPECT_EQ(TextOf(Find("Key4")), "SPACE / Z / UP");
    EXPECT_EQ(TextOf(Find("Key5")), "X / LEFT CTRL");
    EXPECT_EQ(ReadFile(file), engine::InputBindings::Defaults().ToJson());
}

// A gamepad alone: HOME's settings button, a volume by the D-pad, a pad remap, B closes.
TEST_F(PlaySettings, AGamepadAloneSetsTheMusicAndRemapsJump) {
    Start({"--scene", "HOME"});
    AttachPad();
    Frames(OPENED);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_UP);  // shows the mark
    Pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
    ASSERT_EQ(Focused(), "ButtonSettings");
    Pad(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(FramesUntilLogged("Dialog opened: DialogSettings", 5));
    Frames(OPENED);
    ASSERT_EQ(Focused(), "SliderMusic");
    Pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(SoundManager::MusicVolume(), 90);
    EXPECT_EQ(TextOf(Find("ValueMusic")), "90%");
    EXPECT_EQ(Focused(), "SliderMusic") << "Left and Right belong to the slider";

    Pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    Pad(SDL_CONTROLLER_BUTTON_A);
    Frames(2);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    for (int i = 0; i < 4; ++i) Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_EQ(Focused(), "Pad4") << "the JUMP row's gamepad cell";
    Pad(SDL_CONTROLLER_BUTTON_A);
    Frames(1);
    EXPECT_EQ(TextOf(Find("Pad4")), "PRESS A BUTTON");
    Pad(SDL_CONTROLLER_BUTTON_Y);
    Frames(1);
    EXPECT_EQ(TextOf(Find("Pad4")), "Y");
    EXPECT_EQ(engine::InputSettings::Bindings().Names(engine::InputDevice::Gamepad, engine::Key::Jump),
              std::vector<std::string>{"y"});
    EXPECT_NE(Find("DialogSettingsPrefab"), nullptr) << "the captured button did not act";

    Pad(SDL_CONTROLLER_BUTTON_B);
    Frames(3);
    EXPECT_EQ(Find("DialogSettingsPrefab"), nullptr) << "B closes";
    Frames(2);
    EXPECT_FALSE(Logged("Dialog opened: DialogConfirm")) << "and does not also ask to quit";
}

// Every row of the GENERAL page says its new value in the frame it is changed, by the mouse.
TEST_F(PlaySettings, EveryRowSaysItsNewValueAtOnce) {
    Start({"--scene", "HOME", "--dialog", "DialogSettings"});
    Frames(OPENED);
    struct Row {
        const char* control;  // clicked
        const char* shows;    // the object whose text changes
        std::string before, after;
        std::function<bool()> stored;
    };
    const Row rows[] = {
        {"ButtonFullscreen", "ButtonFullscreen", "OFF", "ON", [] { return GameSettings::Fullscreen(); }},
        {"ButtonPauseOnFocusLoss", "ButtonPauseOnFocusLoss", "ON", "OFF", [] { return !GameSettings::PauseOnFocusLoss(); }},
        {"ButtonLedgeGrace", "ButtonLedgeGrace", "ON", "OFF", [] { return !HeroFeel::IsLedgeGraceOn(); }},
        {"ButtonJumpBuffer", "ButtonJumpBuffer", "ON", "OFF", [] { return !HeroFeel::IsJumpBufferOn(); }},
        {"ButtonSteadyEffects", "ButtonSteadyEffects", "OFF", "ON", [] { return GameSettings::SteadyEffects(); }},
        // The next language of the list, in its own name, and in use at once.
        {"ButtonLanguage", "ButtonLanguage", "English", "Español", [] { return engine::Localization::Current() == "es"; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        EXPECT_EQ(TextOf(Find(row.shows)), row.before);
        Click(CentreOf(row.control));
        EXPECT_EQ(TextOf(Find(row.shows)), row.after);
        EXPECT_TRUE(row.stored());
    }
    // A slider: a press at its left quarter, then a drag to its right end.
    struct SlideRow {
        const char* slider;
        const char* value;
        std::function<int()> stored;
        int atQuarter, atEnd;
    };
    const SlideRow slides[] = {
        {"SliderMusic", "ValueMusic", [] { return SoundManager::MusicVolume(); }, 25, 100},
        {"SliderSound", "ValueSound", [] { return SoundManager::SoundVolume(); }, 25, 100},
        {"SliderTouchSize", "ValueTouchSize", [] { return GameSettings::TouchSize(); }, 83, 150},
        {"SliderTouchOpacity", "ValueTouchOpacity", [] { return GameSettings::TouchOpacity(); }, 40, 100},
    };
    for (const SlideRow& s : slides) {
        SCOPED_TRACE(s.slider);
        const auto* rect = Find(s.slider)->GetComponent<engine::RectTransform>();
        const engine::ScreenRect r = rect->GetScreenRect();
        const engine::Vec2 quarter{r.x + r.w / 4, r.y + r.h / 2};
        TouchDown(0, quarter);
        Frames(1);
        EXPECT_EQ(s.stored(), s.atQuarter);
        EXPECT_EQ(TextOf(Find(s.value)), std::to_string(s.atQuarter) + "%");
        TouchMove(0, {r.x + r.w + 40, r.y + r.h / 2});
        Frames(1);
        TouchUp(0, {r.x + r.w + 40, r.y + r.h / 2});
        Frames(1);
        EXPECT_EQ(s.stored(), s.atEnd) << "the drag follows the finger past the end";
        EXPECT_EQ(TextOf(Find(s.value)), std::to_string(s.atEnd) + "%");
    }
    EXPECT_EQ(engine::AudioSystem::MixVolume(engine::AudioMix::Music), 1.0f);
    // Music at 0 is the HOME switch off; back up, it is on at the slider's volume.
    const engine::ScreenRect music = Find("SliderMusic")->GetComponent<engine::RectTransform>()->GetScreenRect();
    TouchDown(0, {music.x + music.w / 2, music.y + music.h / 2});
    Frames(1);
    TouchMove(0, {music.x - 40, music.y + music.h / 2});
    Frames(1);
    TouchUp(0, {music.x - 40, music.y + music.h / 2});
    Frames(1);
    EXPECT_FALSE(SoundManager::IsOnMusic());
    EXPECT_EQ(TextOf(Find("ValueMusic")), "0%");
    Click({music.x + music.w / 2, music.y + music.h / 2});
    EXPECT_TRUE(SoundManager::IsOnMusic());
    EXPECT_FLOAT_EQ(engine::AudioSystem::MixVolume(engine::AudioMix::Music), 0.5f);
}
