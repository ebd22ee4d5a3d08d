/*
 * Keeps the sound and music switches in the run's state and the preferences, and hands plays and
 * stops to a GameSoundPrefab looked up in the scene. InitSound loads the stored switches and
 * pushes the kept volumes to the mixer; until it runs, the state holds its defaults. The switches
 * decide here whether a play goes through, while the volumes act only in the mixer. Both lookups
 * share one weak reference, so the player found first by either tag or name serves both.
 */
#include "game/ui/SoundManager.hpp"

#include <algorithm>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/ui/GameSoundPrefab.hpp"

namespace {
// The sound player on the object, once it is found.
GameSoundPrefab* Found(engine::GameObject* obj) {
    engine::Weak<GameSoundPrefab>& gameMusic = SoundManager::Run().gameMusic;
    // Both callers come here only when the reference gives no player, so a null `obj` leaves it
    // that way and the result is null.
    if (obj) gameMusic = obj->GetComponent<GameSoundPrefab>();
    return gameMusic.Get();
}
}  // namespace

SoundManager::RunState& SoundManager::Run() { return engine::Runtime::Current().State<RunState>(); }

// The switches are plain integers, as the protected store keeps integers.
void SoundManager::InitSound() {
    // A missing key counts as 1, so on; a stored value other than 1 reads as off.
    Run().onSound = engine::Prefs::GetInt(PREF_ON_SOUND, 1) == 1;
    Run().onMusic = engine::Prefs::GetInt(PREF_ON_MUSIC, 1) == 1;
    ApplyVolumes();
}

namespace {
// Stored values out of range are pulled in, 0 to 1 and 250 to 100, so a switch that is on never
// reads as volume 0.
int KeptVolume(const char* key) { return std::clamp(engine::Prefs::GetInt(key, 100), 1, 100); }
}  // namespace

void SoundManager::ApplyVolumes() {
    // The cast comes before the division: 35 gives 0.35, where integer division would give 0 for
    // everything below 100.
    engine::AudioSystem::SetMixVolume(engine::AudioMix::Effects, static_cast<float>(KeptVolume(PREF_SOUND_VOLUME)) / 100);
    engine::AudioSystem::SetMixVolume(engine::AudioMix::Music, static_cast<float>(KeptVolume(PREF_MUSIC_VOLUME)) / 100);
}

int SoundManager::SoundVolume() { return Run().onSound ? KeptVolume(PREF_SOUND_VOLUME) : 0; }
int SoundManager::MusicVolume() { return Run().onMusic ? KeptVolume(PREF_MUSIC_VOLUME) : 0; }

void SoundManager::SetSoundVolume(int percent) {
    // Only the switch changes here; the stored volume is left alone so that switching on again can
    // return to it.
    if (percent <= 0) {
        if (Run().onSound) SetOnSound(false);
        return;
    }
    // Stored before ApplyVolumes, which reads the volume back from the preferences; 150 is kept as
    // 100.
    engine::Prefs::SetInt(PREF_SOUND_VOLUME, std::min(percent, 100));
    ApplyVolumes();
    if (!Run().onSound) SetOnSound(true);
}

void SoundManager::SetMusicVolume(int percent) {
    if (percent <= 0) {
        if (Run().onMusic) SetOnMusic(false);
        return;
    }
    engine::Prefs::SetInt(PREF_MUSIC_VOLUME, std::min(percent, 100));
    ApplyVolumes();
    // Tested first because SetOnMusic(true) starts MUSIC_GAME: changing the volume while music is
    // on must not restart it.
    if (!Run().onMusic) SetOnMusic(true);
}

void SoundManager::SetOnSound(bool on) {
    Run().onSound = on;
    engine::Prefs::SetInt(PREF_ON_SOUND, on ? 1 : 0);
}

void SoundManager::SetOnMusic(bool on) {
    // Set before the branch, since PlayMusic returns early while the switch is off.
    Run().onMusic = on;
    engine::Prefs::SetInt(PREF_ON_MUSIC, on ? 1 : 0);
    if (on) {
        PlayMusic(ESound::MUSIC_GAME);
    } else {
        StopMusic();
    }
}

GameSoundPrefab* SoundManager::FindPlayerByTag() {
    if (GameSoundPrefab* player = Run().gameMusic.Get()) return player;
    return Found(engine::GameObject::FindWithTag("GameSound"));
}

GameSoundPrefab* SoundManager::FindPlayerByName() {
    if (GameSoundPrefab* player = Run().gameMusic.Get()) return player;
    return Found(engine::GameObject::Find("GameMusic"));
}

// Without a runtime there is no sound player: the plays and stops do nothing.
void SoundManager::PlaySound(ESound sound, bool /*loop*/) {
    // The runtime test has to come first, because Run() itself goes through the current runtime.
    if (!engine::Runtime::HasCurrent() || !Run().onSound) return;
    if (GameSoundPrefab* player = FindPlayerByTag()) player->PlaySound(sound, false);
}

void SoundManager::PlayMusic(ESound eSound) {
    if (!engine::Runtime::HasCurrent() || !Run().onMusic) return;
    GameSoundPrefab* player = FindPlayerByTag();
    if (!player) return;
    player->StopAllMusic();
    player->PlaySound(eSound, false);
    // Recorded only once a player has taken the music, so a start that found no player does not
    // count in IsPlayingMusic.
    Run().currentSoundPlaying = eSound;
}

bool SoundManager::IsPlayingMusic(ESound eSound) { return Run().onMusic && eSound == Run().currentSoundPlaying; }

void SoundManager::StopMusic() {
    // The music switch is not tested here: SetOnMusic(false) has already cleared it when it calls
    // this.
    if (!engine::Runtime::HasCurrent()) return;
    if (GameSoundPrefab* player = FindPlayerByName()) player->StopAllMusic();
}
