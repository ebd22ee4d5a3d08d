#include "game/ui/Sound.hpp"

#include "engine/core/GameObject.hpp"

void Sound::Awake() {
    if (!audio) audio = GetComponent<engine::AudioSource>();
}
