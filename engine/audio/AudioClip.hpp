#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

// A sound read from a WAV file, shared by every source that plays it. Clips are loaded once per
// path through Load (the audio system keeps them); a file that cannot be read gives a clip that
// is not valid, plays nothing and was logged once.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // `path` is relative to the asset root ("sounds/JUMP.wav") or absolute.
    static std::shared_ptr<const AudioClip> Load(std::string_view path);

    const std::string& path() const { return path_; }
    const std::filesystem::path& file() const { return file_; }
    bool IsValid() const { return valid_; }
    // Seconds of sound; 0 for a clip that is not valid.
    double length() const { return length_; }

private:
    friend class AudioSystem;
    AudioClip() = default;

    std::string path_;
    std::filesystem::path file_;
    double length_ = 0;
    bool valid_ = false;
    // The mixer's copy, made while an audio device is open and freed when it closes.
    mutable Mix_Chunk* chunk_ = nullptr;
};

}  // namespace engine
