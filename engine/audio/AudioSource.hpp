#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class AudioClip;
class ComponentRegistry;

// Plays one clip on its object. Stored trees set "clip" (an asset path), "loop" and "volume";
// the game says which group (effects or music) it belongs to.
// Volume and loop are taken when Play starts the sound. Destroying the source stops its sound.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;   // repeat until stopped
    float volume = 1;    // 0..1
    AudioMix mix = AudioMix::Effects;  // whose player volume it follows

    void SetClip(std::string_view path);
    // Starts the clip from its beginning, cutting this source's previous play short.
    void Play();
    void Stop();
    bool IsPlaying() const;

private:
    std::uint64_t playId_ = 0;
};

// Makes "AudioSource" known to stored trees and level files.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
