/*
 * Ties a component to at most one remembered play in AudioSystem. Play, SetClip and the destructor
 * all go through Stop first, so the earlier sound ends before its id is replaced or lost. The
 * registration lets stored fields fill the source.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/ComponentRegistry.hpp"

namespace engine {

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetClip(std::string_view path) {
    Stop();
    clip = path.empty() ? nullptr : AudioClip::Load(path);
}

void AudioSource::Play() {
    Stop();
    if (clip) playId_ = AudioSystem::Play(*clip, loop, volume, mix);
}

void AudioSource::Stop() {
    AudioSystem::Stop(playId_);
    // Zero is no play, so a second Stop does nothing.
    playId_ = 0;
}

bool AudioSource::IsPlaying() const { return AudioSystem::IsPlaying(playId_); }

void RegisterAudioComponents(ComponentRegistry& registry) {
    if (registry.Contains("AudioSource")) return;
    registry.Register<AudioSource>("AudioSource")
        .Setter("clip",
                [](AudioSource& source, const FieldValue& value, ObjectLinker&) {
                    if (value.IsNull()) {
                        source.SetClip("");
                        return true;
                    }
                    auto path = value.AsString();
                    // A value that yields no string leaves the clip alone and reports failure.
                    if (path) source.SetClip(*path);
                    return path.has_value();
                })
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume);
}

}  // namespace engine
