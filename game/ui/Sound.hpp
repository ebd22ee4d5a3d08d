#pragma once
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Weak.hpp"
#include "game/level/ESound.hpp"

// One entry of the sound player: an id and the audio source that plays it (clip, volume and
// repeat are the source's own settings on the stored object).
class Sound : public engine::Behaviour {
public:
    ESound sound = ESound::NON;
    engine::Weak<engine::AudioSource> audio;  // the source on this object when not set
    bool isMusic = false;

    void Awake() override;
};
