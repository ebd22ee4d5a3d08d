#include "game/ui/Sound.hpp"

#include "engine/core/GameObject.hpp"

void Sound::Awake() {
    if (!audio) audio = GetComponent<engine::AudioSource>();
    // A music follows the player's music volume, an effect the sound volume.
    if (engine::AudioSource* source = audio.Get()) source->mix = isMusic ? engine::AudioMix::Music : engine::AudioMix::Effects;
}
