#include "game/ui/SoundManager.hpp"

#include <algorithm>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/ui/GameSoundPrefab.hpp"

namespace {
// The sound player on the object, once it is found; none when there is no runtime yet.
GameSoundPrefab* Found(engine::GameObject* obj) {
    if (obj) SoundManager::gameMusic = obj->GetComponent<GameSoundPrefab>();
    return SoundManager::gameMusic.Get();
}
}  // namespace

// The switches are plain integers, as the protected store keeps integers.
void SoundManager::InitSound() {
    onSound = engine::Prefs::GetInt(PREF_ON_SOUND, 1) == 1;
    onMusic = engine::Prefs::GetInt(PREF_ON_MUSIC, 1) == 1;
    ApplyVolumes();
}

namespace {
int KeptVolume(const char* key) { return std::clamp(engine::Prefs::GetInt(key, 100), 1, 100); }
}  // namespace

void SoundManager::ApplyVolumes() {
    engine::AudioSystem::SetMixVolume(engine::AudioMix::Effects, static_cast<float>(KeptVolume(PREF_SOUND_VOLUME)) / 100);
    engine::AudioSystem::SetMixVolume(engine::AudioMix::Music, static_cast<float>(KeptVolume(PREF_MUSIC_VOLUME)) / 100);
}

int SoundManager::SoundVolume() { return onSound ? KeptVolume(PREF_SOUND_VOLUME) : 0; }
int SoundManager::MusicVolume() { return onMusic ? KeptVolume(PREF_MUSIC_VOLUME) : 0; }

void SoundManager::SetSoundVolume(int percent) {
    if (percent <= 0) {
        if (onSound) SetOnSound(false);
        return;
    }
    engine::Prefs::SetInt(PREF_SOUND_VOLUME, std::min(percent, 100));
    ApplyVolumes();
    if (!onSound) SetOnSound(true);
}

void SoundManager::SetMusicVolume(int percent) {
    if (percent <= 0) {
        if (onMusic) SetOnMusic(false);
        return;
    }
    engine::Prefs::SetInt(PREF_MUSIC_VOLUME, std::min(percent, 100));
    ApplyVolumes();
    if (!onMusic) SetOnMusic(true);
}

void SoundManager::SetOnSound(bool on) {
    onSound = on;
    engine::Prefs::SetInt(PREF_ON_SOUND, on ? 1 : 0);
}

void SoundManager::SetOnMusic(bool on) {
    onMusic = on;
    engine::Prefs::SetInt(PREF_ON_MUSIC, on ? 1 : 0);
    if (on) {
        PlayMusic(ESound::MUSIC_GAME);
    } else {
        StopMusic();
    }
}

GameSoundPrefab* SoundManager::FindPlayerByTag() {
    if (GameSoundPrefab* player = gameMusic.Get()) return player;
    return engine::Runtime::HasCurrent() ? Found(engine::GameObject::FindWithTag("GameSound")) : nullptr;
}

GameSoundPrefab* SoundManager::FindPlayerByName() {
    if (GameSoundPrefab* player = gameMusic.Get()) return player;
    return engine::Runtime::HasCurrent() ? Found(engine::GameObject::Find("GameMusic")) : nullptr;
}

void SoundManager::PlaySound(ESound sound, bool /*loop*/) {
    if (!onSound) return;
    if (GameSoundPrefab* player = FindPlayerByTag()) player->PlaySound(sound, false);
}

void SoundManager::PlayMusic(ESound eSound) {
    if (!onMusic) return;
    GameSoundPrefab* player = FindPlayerByTag();
    if (!player) return;
    player->StopAllMusic();
    player->PlaySound(eSound, false);
    currentSoundPlaying = eSound;
}

bool SoundManager::IsPlayingMusic(ESound eSound) { return onMusic && eSound == currentSoundPlaying; }

void SoundManager::StopMusic() {
    if (GameSoundPrefab* player = FindPlayerByName()) player->StopAllMusic();
}

void SoundManager::ClearState() {
    onSound = true;
    onMusic = true;
    gameMusic.Reset();
    currentSoundPlaying = ESound::NON;
}
