/*
 * Changes settings, tears the runtime down, builds a second one on the same directory and reads
 * the values back; another test looks for clashes between key bindings. Much of the state is
 * reached through static calls and would outlive a runtime, so it is closed or reset between the
 * two runs. The store is opened before InitSound, which applies the volumes kept there.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/InputSettings.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/data/GameSettings.hpp"
#include "game/player/HeroFeel.hpp"
#include "game/ui/SettingsLanguages.hpp"
#include "game/ui/SoundManager.hpp"
#include "support/TempDir.hpp"

// What the settings dialog changes is read back by the next run: the store and input.json are
// closed and opened again, as a restart of the game does.
TEST(SettingsStoreTest, EverySettingIsReadBackAfterARestart) {
    TempDir dir;
    auto run = std::make_unique<engine::Runtime>();
    engine::Prefs::Open(dir.path());
    SoundManager::InitSound();
    engine::InputSettings::Reset();
    engine::InputSettings::Open(dir.path());

    SoundManager::SetMusicVolume(40);
    SoundManager::SetSoundVolume(70);
    SoundManager::SetSoundVolume(0);  // the switch off; 70 is kept for when it is on again
    GameSettings::SetFullscreen(true);
    GameSettings::SetPauseOnFocusLoss(false);
    GameSettings::SetSteadyEffects(true);
    GameSettings::SetTouchSize(130);
    GameSettings::SetTouchOpacity(45);
    HeroFeel::SetLedgeGraceOn(false);
    HeroFeel::SetJumpBufferOn(false);
    SettingsChooseLanguage("en");
    // The bindings are changed in a copy and handed over as a whole by Save. The same copy is what
    // the second run is compared with.
    engine::InputBindings keys = engine::InputSettings::Bindings();
    keys.Bind(engine::InputDevice::Keyboard, engine::Key::Jump, {"K"});
    keys.Bind(engine::InputDevice::Gamepad, engine::Key::Fire, {"y"});
    ASSERT_TRUE(engine::InputSettings::Save(keys));

    engine::Prefs::Close();
    engine::InputSettings::Reset();
    // Full volume differs from the stored 40, so the 0.4 found later can only come from InitSound
    // applying the setting.
    engine::AudioSystem::SetMixVolume(engine::AudioMix::Music, 1);

    // Destroys the first runtime before the second is made; assigning directly would build the new
    // one while the old one still lives.
    run.reset();
    run = std::make_unique<engine::Runtime>();
    engine::Prefs::Open(dir.path());
    SoundManager::InitSound();
    engine::InputSettings::Open(dir.path());
    EXPECT_EQ(SoundManager::MusicVolume(), 40);
    EXPECT_FLOAT_EQ(engine::AudioSystem::MixVolume(engine::AudioMix::Music), 0.4f) << "applied at start";
    EXPECT_FALSE(SoundManager::IsOnSound());
    EXPECT_EQ(SoundManager::SoundVolume(), 0);
    SoundManager::SetOnSound(true);
    EXPECT_EQ(SoundManager::SoundVolume(), 70) << "HOME's switch brings the kept volume back";
    EXPECT_TRUE(GameSettings::Fullscreen());
    EXPECT_FALSE(GameSettings::PauseOnFocusLoss());
    EXPECT_TRUE(GameSettings::SteadyEffects());
    EXPECT_EQ(GameSettings::TouchSize(), 130);
    EXPECT_EQ(GameSettings::TouchOpacity(), 45);
    EXPECT_FALSE(HeroFeel::IsLedgeGraceOn());
    EXPECT_FALSE(HeroFeel::IsJumpBufferOn());
    EXPECT_EQ(SettingsCurrentLanguage(), "en");
    EXPECT_EQ(engine::InputSettings::Bindings(), keys);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "input.json.new")) << "no half-written file left";

    // Puts the shared state back, so that later tests do not start with this directory, these keys
    // or these volumes.
    engine::Prefs::Close();
    engine::InputSettings::Reset();
    engine::AudioSystem::Reset();
}

// A clash is a control that presses two actions the defaults keep apart; the defaults' own
// sharing (Up jumps, Space presses the focused button) is none.
TEST(SettingsStoreTest, ClashesAreOnlyThoseTheDefaultsDoNotHave) {
    using engine::InputDevice;
    using engine::Key;
    // Submit is in the list because the gamepad's a presses it as well as Jump by default, a
    // sharing that must not be reported.
    const std::vector<Key> keys{Key::Left, Key::Right, Key::Up, Key::Down, Key::Jump, Key::Fire, Key::Submit};
    engine::InputBindings b = engine::InputBindings::Defaults();
    EXPECT_TRUE(b.Conflicts(InputDevice::Keyboard, keys).empty());
    EXPECT_TRUE(b.Conflicts(InputDevice::Gamepad, keys).empty());
    // Z already presses Jump, so giving it to Fire makes one clash, with Jump, the earlier in the
    // list, named first.
    b.Bind(InputDevice::Keyboard, Key::Fire, {"Z"});
    // a now presses Left, Jump and Submit. Left clashes with each of the other two, while Jump
    // with Submit is the defaults' own pair, which leaves two clashes.
    b.Bind(InputDevice::Gamepad, Key::Left, {"a"});
    const auto onKeys = b.Conflicts(InputDevice::Keyboard, keys);
    ASSERT_EQ(onKeys.size(), 1u);
    EXPECT_EQ(onKeys[0].control, "Z");
    EXPECT_EQ(onKeys[0].first, Key::Jump);
    EXPECT_EQ(onKeys[0].second, Key::Fire);
    const auto onPad = b.Conflicts(InputDevice::Gamepad, keys);
    ASSERT_EQ(onPad.size(), 2u) << "a presses Jump and OK as well";
    EXPECT_EQ(onPad[0].first, Key::Left);
}
