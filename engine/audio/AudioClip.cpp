/*
 * Forwards clip loading, and the clean-up when a clip is destroyed, to the audio system.
 */
#include "engine/audio/AudioClip.hpp"

#include "engine/audio/AudioSystem.hpp"

namespace engine {

AudioClip::~AudioClip() { AudioSystem::ForgetChunk(*this); }

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path) { return AudioSystem::LoadClip(path); }

}  // namespace engine
