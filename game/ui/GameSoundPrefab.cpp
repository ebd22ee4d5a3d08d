#include "game/ui/GameSoundPrefab.hpp"

#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Log.hpp"

void GameSoundPrefab::Awake() {
    engine::Runtime& runtime = gameObject()->runtime();
    // Every scene that can be loaded first carries the player; the one from an earlier scene
    // stays, so loading such a scene again must not pile up copies.
    for (GameSoundPrefab* other : runtime.FindObjectsOfType<GameSoundPrefab>(true)) {
        if (other != this && other->gameObject()->dontDestroyOnLoad()) {
            runtime.Destroy(gameObject());
            return;
        }
    }
    runtime.DontDestroyOnLoad(gameObject());
}

void GameSoundPrefab::Start() {
    BaseBehaviour::Start();
    for (size_t i = 0; i < sounds.size(); ++i) {
        Sound* entry = sounds[i].Get();
        if (!entry) continue;  // a missing entry is skipped
        if (!audioMap.emplace(entry->sound, entry).second) {
            // As a map refusing a second key: the rest of the list is not taken.
            engine::Log::Error("GameSoundPrefab: sound " + std::to_string(static_cast<int>(entry->sound)) +
                               " is listed twice; the entries after it are not added");
            return;
        }
    }
}

void GameSoundPrefab::PlaySound(ESound sound, bool /*loop*/) {
    auto it = audioMap.find(sound);
    if (it == audioMap.end()) return;
    if (Sound* entry = it->second.Get())
        if (engine::AudioSource* source = entry->audio.Get()) source->Play();
}

void GameSoundPrefab::StopAllMusic() {
    for (auto& [id, weak] : audioMap) {
        Sound* entry = weak.Get();
        if (!entry || !entry->isMusic) continue;
        if (engine::AudioSource* source = entry->audio.Get(); source && source->IsPlaying()) source->Stop();
    }
}

void RegisterSoundComponents(engine::ComponentRegistry& registry) {
    if (registry.Contains("GameSoundPrefab")) return;
    registry.Register<Sound>("Sound")
        .Field("sound", &Sound::sound)
        .Field("audio", &Sound::audio)
        .Field("isMusic", &Sound::isMusic);
    registry.Register<GameSoundPrefab>("GameSoundPrefab").Field("sounds", &GameSoundPrefab::sounds);
}
