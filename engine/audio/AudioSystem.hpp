#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClip;

enum class AudioBackend {
    Auto,    // silent in headless runs and without a usable device, else the device
    Device,  // the audio device through SDL_mixer, whatever driver SDL picks (also "dummy")
    Silent,  // no sound at all; playing is simulated on the runtime's clock
};

// The two groups the player sets a volume for: sound effects and music.
enum class AudioMix { Effects, Music };

// One sound that was started: what the silent back end (and the device one) records for tests.
struct PlayedSound {
    std::string clip;  // the clip's path
    long long frame = 0;
    double time = 0;   // unscaled runtime seconds
    bool loop = false;
    AudioMix mix = AudioMix::Effects;
    float volume = 1;  // as it was started: the source's volume times its group's
};

// The class-wide audio service behind AudioSource. Opened once (on first use if nobody opened it).
// Without an audio device it runs silent, says so once in the log, and every call still works:
// IsPlaying then simulates the playback, true from the start until the clip's length has passed
// on the runtime's unscaled clock (or until stopped, for a loop), so game logic that waits for a
// sound behaves headless as with speakers.
class AudioSystem {
public:
    using PlayId = std::uint64_t;  // 0 is no play
    static constexpr int CHANNELS = 32;
    static constexpr size_t PLAYED_LIMIT = 4096;  // the record keeps the latest plays

    static void Open(AudioBackend backend = AudioBackend::Auto);
    // Stops every sound and closes the device; loaded clips stay known.
    static void Close();
    // Close, forget every clip and the record of plays (tests).
    static void Reset();
    static bool IsOpen();
    static bool IsSilent();

    static std::shared_ptr<const AudioClip> LoadClip(std::string_view path);
    // `volume` (0..1) is the source's own; the group's volume multiplies it, now and whenever the
    // group's volume changes while the sound plays.
    static PlayId Play(const AudioClip& clip, bool loop, float volume, AudioMix mix = AudioMix::Effects);
    static void Stop(PlayId id);
    static bool IsPlaying(PlayId id);
    // How many sounds are playing now.
    static int PlayingCount();

    // The player's volume of a group, 0..1 (1 at start); sounds of the group already playing
    // follow at once.
    static void SetMixVolume(AudioMix mix, float volume);
    static float MixVolume(AudioMix mix);

    // Holds every sound where it is (the game is minimised and stops stepping); simulated plays
    // lose no time either.
    static void SetPaused(bool paused);
    static bool IsPaused();

    static const std::deque<PlayedSound>& Played();
    static void ClearPlayed();

private:
    friend class AudioClip;
    static void ForgetChunk(const AudioClip& clip);
};

}  // namespace engine
