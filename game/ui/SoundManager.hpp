#pragma once
#include <string>

#include "engine/core/Weak.hpp"
#include "game/framework/SingletonPrefab.hpp"
#include "game/level/ESound.hpp"

class GameSoundPrefab;

// The sound facade: every effect and music of the game goes through these class-wide operations.
// It keeps the player's two switches (stored at once in the preferences) and forwards plays and
// stops to the sound player object, found lazily: by the tag "GameSound" to play, by the name
// "GameMusic" to stop. Without a sound player every operation does nothing. At most one music
// plays at a time: starting one first stops every music.
class SoundManager : public SingletonPrefab<SoundManager> {
public:
    static constexpr const char* PREF_ON_SOUND = "pref_on_sound";
    static constexpr const char* PREF_ON_MUSIC = "pref_on_music";
    // The volumes, 1..100 per cent (default 100): the last one set above 0. A switch that is off
    // reads as volume 0; turned on again, it plays at the kept volume.
    static constexpr const char* PREF_SOUND_VOLUME = "pref_sound_volume";
    static constexpr const char* PREF_MUSIC_VOLUME = "pref_music_volume";

    static inline const std::string TAG = "SoundManager";

    // The switches and the music of one run (the current runtime's).
    struct RunState {
        bool onSound = true;
        bool onMusic = true;
        engine::Weak<GameSoundPrefab> gameMusic;
        ESound currentSoundPlaying = ESound::NON;
    };
    static RunState& Run();

    // Reads the two switches (default on); called once by the start-up chain.
    static void InitSound();
    static bool IsOnSound() { return Run().onSound; }
    static bool IsOnMusic() { return Run().onMusic; }
    // Sounds already playing go on to their end.
    static void SetOnSound(bool on);
    // Switching on starts MUSIC_GAME, wherever the player is; switching off stops every music.
    static void SetOnMusic(bool on);
    // 0..100: 0 while the switch is off.
    static int SoundVolume();
    static int MusicVolume();
    // 0 switches off (the kept volume stays); above 0 keeps the volume, applies it to the mixer at
    // once and switches on when off (music then starts as with the switch).
    static void SetSoundVolume(int percent);
    static void SetMusicVolume(int percent);

    // Every caller passes false for `loop`; whether a sound repeats is its source's setting.
    static void PlaySound(ESound sound, bool loop = false);
    static void PlayMusic(ESound eSound);
    // True when music is on and `eSound` is the music started last, even once stopped: a music
    // zone then does not restart it until another music has been started.
    static bool IsPlayingMusic(ESound eSound);
    static void StopMusic();

private:
    static void ApplyVolumes();
    static GameSoundPrefab* FindPlayerByTag();
    static GameSoundPrefab* FindPlayerByName();
};
