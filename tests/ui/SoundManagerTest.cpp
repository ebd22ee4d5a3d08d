/*
 * Sound and music playback is checked against a silent audio backend, with frames stepped by hand
 * to move the clips along. Most tests build a small player object from JSON text, call the static
 * SoundManager, then read the player's map, the remembered music and the list of played sounds.
 * The last two tests use the shipped player instead and compare it with the shipped sound list.
 * The manager finds its player lazily, so a test must build one before it expects anything to be
 * heard.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/ui/GameSoundPrefab.hpp"
#include "game/ui/SoundManager.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"
#include "support/WavFile.hpp"

using namespace engine;

namespace {
// A sound player with two musics and two effects on tiny generated clips.
class SoundManagerTest : public GameFixture {
protected:
    SoundManagerTest() {
        // The audio system is shared by the whole process, so what an earlier test left is dropped
        // before the silent backend opens.
        AudioSystem::Reset();
        AudioSystem::Open(AudioBackend::Silent);
        // The lengths matter to the frame counts below: at 60 frames a second the music lasts 180
        // frames and the coin 60.
        WriteWav(clips.path() / "music.wav", 3.0);
        WriteWav(clips.path() / "jump.wav", 0.1);  // 6 frames
        WriteWav(clips.path() / "coin.wav", 1.0);
    }
    ~SoundManagerTest() override {
        // This body runs before the members are destroyed, so audio is shut down while the clip
        // folder still exists.
        AudioSystem::Reset();
    }

    // Writes the JSON for one child object holding an audio source and its sound entry. The id
    // does double duty: the entry's "audio" points back to its own object through it, and the
    // player's "sounds" list picks the child by it. The music flag also sets looping.
    std::string Entry(int id, ESound sound, const char* clip, bool music) {
        const std::string file = (clips.path() / clip).string();
        return R"({"name": "E)" + std::to_string(id) + R"(", "id": )" + std::to_string(id) +
               R"(, "components": [{"type": "AudioSource", "fields": {"clip": ")" + file + R"(", "loop": )" +
               (music ? "true" : "false") + R"(}}, {"type": "Sound", "fields": {"sound": )" +
               std::to_string(static_cast<int>(sound)) + R"(, "audio": {"ref": )" + std::to_string(id) +
               R"(}, "isMusic": )" + (music ? "true" : "false") + "}}]}";
    }
    // The argument replaces only the list of references; the four children are built regardless. A
    // test can thus repeat or omit an entry, as the duplicate test does. The result is null if the
    // object could not be built.
    GameSoundPrefab* BuildPlayer(const std::string& sounds = R"([{"ref": 1}, {"ref": 2}, {"ref": 3}, {"ref": 4}])") {
        const std::string text = R"({"name": "GameMusic", "tag": "GameSound", "components": [{"type": "GameSoundPrefab",
            "fields": {"sounds": )" + sounds + R"(}}], "children": [)" +
                                 Entry(1, ESound::MUSIC_GAME, "music.wav", true) + "," +
                                 Entry(2, ESound::MUSIC_GAME_1, "music.wav", true) + "," +
                                 Entry(3, ESound::JUMP, "jump.wav", false) + "," +
                                 Entry(4, ESound::COIN, "coin.wav", false) + "]}";
        GameObject* obj = PrefabLoader::BuildFromText(text, "test sound player");
        Frames(1);  // the player starts and fills its map
        return obj ? obj->GetComponent<GameSoundPrefab>() : nullptr;
    }
    static bool Playing(GameSoundPrefab* player, ESound id) {
        // Looking up with find keeps the check from adding an empty entry, and an id without an
        // entry simply counts as not playing.
        auto it = player->audioMap.find(id);
        return it != player->audioMap.end() && it->second->audio->IsPlaying();
    }

    TempDir clips;
};
}  // namespace

TEST_F(SoundManagerTest, SwitchesStartOnAndAreStoredAtOnce) {
    SoundManager::InitSound();
    EXPECT_TRUE(SoundManager::IsOnSound()) << "fresh install";
    EXPECT_TRUE(SoundManager::IsOnMusic());

    SoundManager::SetOnSound(false);
    SoundManager::SetOnMusic(false);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs::GetInt(SoundManager::PREF_ON_SOUND, -1), 0);
    EXPECT_EQ(Prefs::GetInt(SoundManager::PREF_ON_MUSIC, -1), 0);

    // A new process reads them back from the file.
    Prefs::Close();
    // Reopening the same folder shows that the values reached the disk, and InitSound then loads
    // the switches from it.
    Prefs::Open(data.path());
    SoundManager::InitSound();
    EXPECT_FALSE(SoundManager::IsOnSound());
    EXPECT_FALSE(SoundManager::IsOnMusic());

    SoundManager::SetOnSound(true);
    // The key is spelled out here, so renaming the constant's text, which would lose players'
    // stored settings, fails the test.
    EXPECT_EQ(Prefs::GetInt("pref_on_sound", -1), 1);
    Prefs::SetInt("pref_on_music", 7);
    SoundManager::InitSound();
    EXPECT_FALSE(SoundManager::IsOnMusic()) << "only 1 means on";
}

TEST_F(SoundManagerTest, OneMusicAtATimeAndIsPlayingMusicKeepsTheLastStarted) {
    GameSoundPrefab* player = BuildPlayer();
    ASSERT_NE(player, nullptr);
    SoundManager::PlaySound(ESound::COIN);
    SoundManager::PlayMusic(ESound::MUSIC_GAME);
    EXPECT_TRUE(Playing(player, ESound::MUSIC_GAME));
    EXPECT_EQ(SoundManager::Run().currentSoundPlaying, ESound::MUSIC_GAME);

    SoundManager::PlayMusic(ESound::MUSIC_GAME_1);
    EXPECT_FALSE(Playing(player, ESound::MUSIC_GAME)) << "starting a music stops the other";
    EXPECT_TRUE(Playing(player, ESound::MUSIC_GAME_1));
    EXPECT_TRUE(Playing(player, ESound::COIN)) << "effects are not music";
    EXPECT_TRUE(SoundManager::IsPlayingMusic(ESound::MUSIC_GAME_1));
    EXPECT_FALSE(SoundManager::IsPlayingMusic(ESound::MUSIC_GAME));

    // 200 frames are about 3.3 s, longer than the 3 s clip, so the music can only still be playing
    // if it looped.
    Frames(200);
    EXPECT_TRUE(Playing(player, ESound::MUSIC_GAME_1)) << "music repeats by its source's setting";

    SoundManager::StopMusic();
    EXPECT_FALSE(Playing(player, ESound::MUSIC_GAME_1));
    // The answer comes from the remembered id rather than from the source, which has just been
    // stopped.
    EXPECT_TRUE(SoundManager::IsPlayingMusic(ESound::MUSIC_GAME_1)) << "the last started music is not forgotten";
    EXPECT_EQ(SoundManager::Run().currentSoundPlaying, ESound::MUSIC_GAME_1);
}

TEST_F(SoundManagerTest, MusicSwitchedOffKeepsLevelsSilentUntilSwitchedOn) {
    GameSoundPrefab* player = BuildPlayer();
    SoundManager::PlayMusic(ESound::MUSIC_GAME_1);
    SoundManager::SetOnMusic(false);
    EXPECT_FALSE(Playing(player, ESound::MUSIC_GAME_1));

    // Clearing the list first means that whatever it holds afterwards was started by the next
    // call.
    AudioSystem::ClearPlayed();
    SoundManager::PlayMusic(ESound::MUSIC_GAME);  // a level starting
    EXPECT_TRUE(AudioSystem::Played().empty());
    EXPECT_EQ(SoundManager::Run().currentSoundPlaying, ESound::MUSIC_GAME_1) << "kept while off";
    // With music off the answer is no for each id, including MUSIC_GAME_1, which is still the
    // remembered one. After StopMusic with the switch on, the answer was yes.
    for (int id = 0; id <= 32; ++id) EXPECT_FALSE(SoundManager::IsPlayingMusic(static_cast<ESound>(id))) << id;

    // Switching on does not resume the remembered MUSIC_GAME_1; it starts MUSIC_GAME and remembers
    // that.
    SoundManager::SetOnMusic(true);
    EXPECT_TRUE(Playing(player, ESound::MUSIC_GAME)) << "switching on starts the game music, even in a level";
    EXPECT_EQ(SoundManager::Run().currentSoundPlaying, ESound::MUSIC_GAME);
}

TEST_F(SoundManagerTest, EffectsSwitchedOffLetThePlayingOneFinish) {
    GameSoundPrefab* player = BuildPlayer();
    SoundManager::PlaySound(ESound::COIN);
    SoundManager::SetOnSound(false);
    // The coin lasts 60 frames: after 30 it is halfway through, and after 61 in all it has ended.
    Frames(30);
    EXPECT_TRUE(Playing(player, ESound::COIN)) << "plays to its end";
    Frames(31);
    EXPECT_FALSE(Playing(player, ESound::COIN));
    SoundManager::PlaySound(ESound::JUMP);
    EXPECT_FALSE(Playing(player, ESound::JUMP));

    // Music is its own switch.
    SoundManager::PlayMusic(ESound::MUSIC_GAME);
    EXPECT_TRUE(Playing(player, ESound::MUSIC_GAME));
}

TEST_F(SoundManagerTest, SameEffectTwiceRestartsFromTheBeginning) {
    GameSoundPrefab* player = BuildPlayer();
    SoundManager::PlaySound(ESound::JUMP);
    Frames(4);
    SoundManager::PlaySound(ESound::JUMP);
    // The jump lasts 6 frames. Had the second call not rewound it, it would have ended 2 frames
    // later; restarted, it still plays after 5 and is over after the sixth.
    Frames(5);
    EXPECT_TRUE(Playing(player, ESound::JUMP)) << "9 frames after the first play, 5 after the second";
    Frames(1);
    EXPECT_FALSE(Playing(player, ESound::JUMP));

    AudioSystem::ClearPlayed();
    SoundManager::PlaySound(ESound::NON);
    SoundManager::PlaySound(ESound::KEO_CO);  // no entry
    EXPECT_TRUE(AudioSystem::Played().empty());
}

TEST_F(SoundManagerTest, WithoutASoundPlayerNothingHappensAndItIsFoundLater) {
    SoundManager::PlaySound(ESound::JUMP);
    SoundManager::PlayMusic(ESound::MUSIC_GAME);
    SoundManager::StopMusic();
    // The music switch is on, yet nothing is remembered, because no player was there to start the
    // music.
    EXPECT_EQ(SoundManager::Run().currentSoundPlaying, ESound::NON);
    EXPECT_FALSE(SoundManager::Run().gameMusic);

    GameSoundPrefab* player = BuildPlayer();
    // StopMusic looks it up by its name.
    player->gameObject()->tag = "Untagged";
    // With the tag gone only the object's name can lead to the player. StopMusic finds it and
    // keeps it in gameMusic, and PlayMusic below then works from that.
    SoundManager::StopMusic();
    EXPECT_EQ(SoundManager::Run().gameMusic.Get(), player);
    SoundManager::PlayMusic(ESound::MUSIC_GAME);
    EXPECT_TRUE(Playing(player, ESound::MUSIC_GAME)) << "kept once found";
}

TEST_F(SoundManagerTest, AnIdListedTwiceStopsTheRestOfTheList) {
    // The capture has to exist before the player is built, as the message is logged while the map
    // is filled.
    LogCapture log;
    GameSoundPrefab* player = BuildPlayer(R"([{"ref": 1}, {"ref": 3}, {"ref": 3}, {"ref": 4}])");
    // The list reads music, jump, jump, coin. Filling stops at the second jump, so the first two
    // entries stay and the coin is never reached.
    EXPECT_EQ(player->audioMap.size(), 2u);
    EXPECT_TRUE(player->audioMap.count(ESound::JUMP));
    EXPECT_FALSE(player->audioMap.count(ESound::COIN));
    EXPECT_TRUE(log.Contains("GameSoundPrefab: sound 14 is listed twice"));
}

TEST_F(SoundManagerTest, ShippedPlayerHasEveryIdAndOutlivesSceneChanges) {
    LogCapture log;
    runtime->scenes().LoadSceneAsync("HOME");
    Frames(2);
    auto players = runtime->FindObjectsOfType<GameSoundPrefab>();
    ASSERT_EQ(players.size(), 1u) << "the scene holds the sound player";
    GameSoundPrefab* player = players[0];
    EXPECT_EQ(player->gameObject()->name, "GameMusic");
    EXPECT_EQ(player->gameObject()->tag, "GameSound");
    EXPECT_EQ(player->audioMap.size(), 32u);
    for (auto& [id, entry] : player->audioMap) {
        ASSERT_TRUE(entry && entry->audio) << static_cast<int>(id);
        EXPECT_EQ(entry->sound, id);
        // These six ids are the music; for each entry both the music flag and the loop setting
        // must agree with this list, so a new music id has to be added here.
        const bool music = id == ESound::MUSIC_HOME || id == ESound::MUSIC_GAME || id == ESound::MUSIC_GAME_1 ||
                           id == ESound::MUSIC_GAME_2 || id == ESound::MUSIC_GAME_3 || id == ESound::MUSIC_GAME_4;
        EXPECT_EQ(entry->isMusic, music) << static_cast<int>(id);
        EXPECT_EQ(entry->audio->loop, music) << static_cast<int>(id);
    }
    EXPECT_FALSE(log.Contains("Audio: cannot load")) << "every sound file is shipped";

    runtime->scenes().LoadSceneAsync("SELECTLEVEL");
    Frames(2);
    runtime->scenes().LoadSceneAsync("HOME");
    Frames(2);
    players = runtime->FindObjectsOfType<GameSoundPrefab>();
    ASSERT_EQ(players.size(), 1u) << "loading its scene again keeps one player";
    // The same pointer shows that the first player survived and that it was the later copy that
    // went.
    EXPECT_EQ(players[0], player);
}

// The sound list made with the sound files says which file, length and kind each id has.
TEST_F(SoundManagerTest, ShippedPlayerAgreesWithTheSoundList) {
    std::ifstream in(Resources::File("sounds/sounds.json"));
    // With exceptions turned off, a missing or broken file gives a discarded value, which is no
    // object, so the assertion below fails cleanly instead of the parser throwing.
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(list.is_object() && list.contains("sounds"));
    GameObject* obj = PrefabLoader::Instantiate("Prefabs/GameMusic");
    ASSERT_NE(obj, nullptr);
    Frames(1);
    GameSoundPrefab* player = obj->GetComponent<GameSoundPrefab>();
    // Equal sizes together with the lookup by name below catch a sound missing on either side, as
    // long as object names are unique.
    EXPECT_EQ(list["sounds"].size(), player->audioMap.size());
    for (auto& [id, entry] : player->audioMap) {
        const std::string name = entry->gameObject()->name;
        ASSERT_TRUE(list["sounds"].contains(name)) << name;
        const auto& item = list["sounds"][name];
        ASSERT_TRUE(entry->audio->clip && entry->audio->clip->IsValid()) << name;
        EXPECT_EQ(entry->audio->clip->path(), item.value("file", "")) << name;
        // The fallback is the opposite of the actual flag, so a list item without "music" fails
        // rather than passes. The -1 for a missing length works the same way.
        EXPECT_EQ(entry->isMusic, item.value("music", !entry->isMusic)) << name;
        EXPECT_NEAR(entry->audio->clip->length(), item.value("length", -1.0), 0.01) << name;
    }
}
