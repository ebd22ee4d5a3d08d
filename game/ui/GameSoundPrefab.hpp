#pragma once
#include <map>
#include <vector>

#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"
#include "game/level/ESound.hpp"
#include "game/ui/Sound.hpp"

namespace engine {
class ComponentRegistry;
}

// The sound player: one object for the whole run (stored as "Prefabs/GameMusic", named
// "GameMusic" and tagged "GameSound") that holds one Sound per id and plays them for SoundManager.
class GameSoundPrefab : public BaseBehaviour {
public:
    std::vector<engine::Weak<Sound>> sounds;
    std::map<ESound, engine::Weak<Sound>> audioMap;

    void Awake() override;
    void Start() override;

    // Starts the id's audio source from the beginning; an id without entry plays nothing. `loop`
    // is not used: whether a sound repeats is its source's setting.
    void PlaySound(ESound sound, bool loop);
    void StopAllMusic();
};

// Makes "Sound" and "GameSoundPrefab" known to stored trees.
void RegisterSoundComponents(engine::ComponentRegistry& registry);
