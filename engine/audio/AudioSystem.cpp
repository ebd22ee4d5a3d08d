/*
 * Plays clips through SDL_mixer when a device opened, and otherwise simulates them against the
 * runtime's unscaled clock. The shared state sits in one function-local object: a cache of clips
 * by path, the plays by id, and the record of what was started. Depending on the mode, a play's id
 * lives in the channel map or in the silent map, where Stop and IsPlaying look it up. Loading and
 * playing open the system on demand. Close drops the plays and the mixer's buffers but keeps the
 * clips, whose buffers are loaded again on the next device play.
 */
#include "engine/audio/AudioSystem.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/platform/Platform.hpp"

namespace engine {
namespace {
// A small step below a frame, so that a clip of exactly k frames ends on the k-th frame.
constexpr double CLOCK_EPSILON = 1e-6;

struct SilentPlay {
    // Unscaled seconds; moved forward on resume by the length of the pause.
    double start = 0;
    double length = 0;
    bool loop = false;
};

struct State {
    bool open = false;
    bool device = false;
    // Kept apart from device, because the subsystem can start and the mixer still fail to open;
    // Open then shuts the subsystem down again.
    bool sdlAudioStarted = false;
    bool paused = false;
    double pausedAt = 0;
    AudioSystem::PlayId nextId = 1;
    std::set<const AudioClip*> withChunk;  // declared first: the clips leave it as they go
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
    std::map<AudioSystem::PlayId, SilentPlay> silentPlays;
    std::map<AudioSystem::PlayId, int> channelOf;
    // The reverse of channelOf, by channel number. An entry outlives a sound that ends by itself,
    // until the channel is used again or its play is stopped.
    std::vector<AudioSystem::PlayId> channelOwner = std::vector<AudioSystem::PlayId>(AudioSystem::CHANNELS, 0);
    std::deque<PlayedSound> played;
};

State& S() {
    static State state;
    return state;
}

// Without a current runtime the clock stands at 0.
double Now() { return Runtime::HasCurrent() ? Runtime::Current().unscaledTime() : 0; }

bool OpenDevice(bool acceptDummy) {
    State& s = S();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() + "); sounds are silent");
        return false;
    }
    s.sdlAudioStarted = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    // The dummy driver opens like a real one but is heard by nobody, so it counts only when the
    // caller asked for the device outright.
    if (!acceptDummy && driver && std::string_view(driver) == "dummy") {
        Log::Warning("Audio: no audio device (dummy driver); sounds are silent");
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("Audio: no audio device (") + Mix_GetError() + "); sounds are silent");
        return false;
    }
    Mix_AllocateChannels(AudioSystem::CHANNELS);
    Log::Info(std::string("Audio: playing through ") + (driver ? driver : "?"));
    return true;
}

// Seconds of sound in a decoded buffer of the given format.
double Seconds(Uint32 bytes, int frequency, Uint16 format, int channels) {
    // 16-bit stereo gives 16 / 8 * 2 = 4 bytes a frame, so 176400 bytes at 44100 Hz last 1 second.
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return frameBytes > 0 && frequency > 0 ? double(bytes) / frameBytes / frequency : 0;
}

// SDL plays a WAV whose sound data is cut short without a word: says so, once, when it loads.
void ReportCutShort(const std::filesystem::path& file, const std::string& path) {
    std::ifstream in(file, std::ios::binary);
    char riff[12] = {};
    // Anything without a RIFF/WAVE header is left to the loader to judge.
    if (!in.read(riff, sizeof riff) || std::string_view(riff, 4) != "RIFF" || std::string_view(riff + 8, 4) != "WAVE") return;
    std::error_code ec;
    const std::uintmax_t fileSize = std::filesystem::file_size(file, ec);
    if (ec) return;
    std::uintmax_t at = sizeof riff;
    unsigned char chunk[8] = {};
    while (in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
        // Chunk sizes are little-endian; building them from bytes keeps this independent of the
        // machine's byte order.
        const std::uint32_t size = std::uint32_t{chunk[4]} | (std::uint32_t{chunk[5]} << 8) |
                                   (std::uint32_t{chunk[6]} << 16) | (std::uint32_t{chunk[7]} << 24);
        at += sizeof chunk;
        if (std::string_view(reinterpret_cast<const char*>(chunk), 4) == "data") {
            // Here at is the first byte of the sound data. With at = 44, size = 1000 and a file of
            // 544 bytes, 500 bytes are there and the warning is logged.
            if (at + size > fileSize) {
                Log::Warning("Audio: " + path + " is cut short: its sound data should be " + std::to_string(size) +
                             " bytes, the file holds " + std::to_string(fileSize - at) + "; playing what is there");
            }
            return;
        }
        // A chunk of 5 bytes takes 6 in the file; without the extra byte the next header would be
        // read one byte early.
        at += size + (size & 1);  // chunks are padded to an even size
        in.seekg(static_cast<std::streamoff>(at));
    }
}

// The mixer's copy of the clip, loaded on first play after a device opened.
Mix_Chunk* ChunkOf(const AudioClip& clip, Mix_Chunk*& slot) {
    // The slot is the clip's own pointer, so filling it here spares later plays the load.
    if (slot) return slot;
    slot = Mix_LoadWAV(clip.file().string().c_str());
    if (!slot) {
        Log::Error("Audio: cannot load " + clip.path() + ": " + Mix_GetError());
        return nullptr;
    }
    // Close finds the buffers to free through this set.
    S().withChunk.insert(&clip);
    return slot;
}
}  // namespace

void AudioSystem::Open(AudioBackend backend) {
    State& s = S();
    if (s.open) return;
    s.open = true;
    s.device = false;
    if (backend == AudioBackend::Auto && Platform::IsHeadless()) {
        Log::Info("Audio: headless run; sounds are silent");
    } else if (backend != AudioBackend::Silent) {
        s.device = OpenDevice(backend == AudioBackend::Device);
    }
    // Reached with the subsystem running when the driver was refused or the mixer did not open.
    if (!s.device && s.sdlAudioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.sdlAudioStarted = false;
    }
}

void AudioSystem::Close() {
    State& s = S();
    if (!s.open) return;
    if (s.device) {
        // Channels are halted before the chunks they read from are freed.
        Mix_HaltChannel(-1);
        for (const AudioClip* clip : s.withChunk) {
            Mix_FreeChunk(clip->chunk_);
            // Cleared so that ForgetChunk does not free it a second time and the next device play
            // loads it anew.
            clip->chunk_ = nullptr;
        }
        Mix_CloseAudio();
    }
    s.withChunk.clear();
    if (s.sdlAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.sdlAudioStarted = false;
    s.silentPlays.clear();
    s.channelOf.clear();
    // nextId is not reset, so an id from before a Close cannot match a later play.
    std::fill(s.channelOwner.begin(), s.channelOwner.end(), 0);
    s.open = s.device = s.paused = false;
}

void AudioSystem::Reset() {
    Close();
    // Runs after Close has freed the buffers; a clip somebody still holds lives on outside the
    // cache.
    S().clips.clear();
    S().played.clear();
}

bool AudioSystem::IsOpen() { return S().open; }
bool AudioSystem::IsSilent() {
    // The answer is known only after a back end was chosen, so asking opens the system.
    Open();
    return !S().device;
}

void AudioSystem::ForgetChunk(const AudioClip& clip) {
    if (!clip.chunk_) return;
    // Only device mode makes chunks, and Close frees them all first.
    Mix_FreeChunk(clip.chunk_);
    clip.chunk_ = nullptr;
    S().withChunk.erase(&clip);
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(std::string_view path) {
    State& s = S();
    Open();
    // Clips that failed to load are cached too, as invalid ones, so their file is not tried and
    // reported again until Reset.
    if (auto it = s.clips.find(path); it != s.clips.end()) return it->second;
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->path_ = std::string(path);
    clip->file_ = std::filesystem::path(path).is_absolute() ? std::filesystem::path(path) : Resources::File(path);
    std::error_code ec;
    // A missing file is told by the loader below, as every clip that cannot be read.
    if (std::filesystem::exists(clip->file_, ec) && !Resources::SizeWithin(clip->file_, Resources::MAX_SOUND_BYTES)) {
        s.clips.emplace(clip->path_, clip);
        return clip;
    }
    ReportCutShort(clip->file_, clip->path_);
    if (s.device) {
        if (Mix_Chunk* chunk = ChunkOf(*clip, clip->chunk_)) {
            int frequency = 0, channels = 0;
            Uint16 format = 0;
            // The mixer converts a chunk to the device's format as it loads, so the length follows
            // from that format and not from the file's.
            Mix_QuerySpec(&frequency, &format, &channels);
            clip->length_ = Seconds(chunk->alen, frequency, format, channels);
            clip->valid_ = true;
        }
    } else {
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        // Without a device the file is decoded only to check it and measure its length; the
        // samples are freed at once.
        if (SDL_LoadWAV(clip->file_.string().c_str(), &spec, &buffer, &bytes)) {
            clip->length_ = Seconds(bytes, spec.freq, spec.format, spec.channels);
            clip->valid_ = true;
            SDL_FreeWAV(buffer);
        } else {
            Log::Error("Audio: cannot load " + clip->path_ + ": " + SDL_GetError());
        }
    }
    s.clips.emplace(clip->path_, clip);
    return clip;
}

AudioSystem::PlayId AudioSystem::Play(const AudioClip& clip, bool loop, float volume) {
    State& s = S();
    Open();
    if (!clip.IsValid()) return 0;
    // Taken before a channel is sought, so a skipped play leaves a gap in the numbers.
    const PlayId id = s.nextId++;
    if (s.device) {
        Mix_Chunk* chunk = ChunkOf(clip, clip.chunk_);
        if (!chunk) return 0;
        // The first -1 asks for any free channel; as a loop count, -1 repeats forever and 0 plays
        // once.
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= CHANNELS) {
            Log::Debug("Audio: every channel is busy; " + clip.path() + " skipped");
            return 0;
        }
        // The volume stays with the channel, so each play sets it afresh. 0.5 becomes 64 of the
        // mixer's 128.
        Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        // The former owner's sound ended by itself. Left in the map, its id would report the new
        // sound as its own, and stopping it would cut the new sound off.
        if (PlayId old = s.channelOwner[static_cast<size_t>(channel)]) s.channelOf.erase(old);
        s.channelOwner[static_cast<size_t>(channel)] = id;
        s.channelOf[id] = channel;
    } else {
        s.silentPlays[id] = SilentPlay{Now(), clip.length(), loop};
    }
    s.played.push_back({clip.path(), Runtime::HasCurrent() ? Runtime::Current().frameCount() : 0, Now(), loop});
    if (s.played.size() > PLAYED_LIMIT) s.played.pop_front();
    return id;
}

void AudioSystem::Stop(PlayId id) {
    State& s = S();
    if (id == 0 || !s.open) return;
    // Erasing an id that is not there does nothing, so both modes share this path.
    s.silentPlays.erase(id);
    auto it = s.channelOf.find(id);
    if (it == s.channelOf.end()) return;
    Mix_HaltChannel(it->second);
    s.channelOwner[static_cast<size_t>(it->second)] = 0;
    s.channelOf.erase(it);
}

bool AudioSystem::IsPlaying(PlayId id) {
    State& s = S();
    if (id == 0 || !s.open) return false;
    if (auto it = s.silentPlays.find(id); it != s.silentPlays.end()) {
        const SilentPlay& p = it->second;
        // During a pause the time is read as of its start, so no simulated sound runs out
        // meanwhile.
        const double now = s.paused ? s.pausedAt : Now();
        // A play with start 2 and length 0.5 is on at 2.4 and over at 2.5.
        return p.loop || now - p.start + CLOCK_EPSILON < p.length;
    }
    auto it = s.channelOf.find(id);
    // The map keeps a sound that ended by itself, so the mixer has the last word.
    return it != s.channelOf.end() && Mix_Playing(it->second) != 0;
}

int AudioSystem::PlayingCount() {
    State& s = S();
    if (!s.open) return 0;
    if (s.device) return Mix_Playing(-1);
    // Plays that ran out stay in the map until stopped, so its size is not the answer.
    return static_cast<int>(std::count_if(s.silentPlays.begin(), s.silentPlays.end(),
                                          [](const auto& p) { return IsPlaying(p.first); }));
}

void AudioSystem::SetPaused(bool paused) {
    State& s = S();
    if (!s.open || paused == s.paused) return;
    s.paused = paused;
    if (paused) {
        s.pausedAt = Now();
        if (s.device) Mix_Pause(-1);
        return;
    }
    if (s.device) Mix_Resume(-1);
    // Started at 10, paused at 12 and resumed at 15, a play gets start 13 and so still has 2
    // seconds behind it.
    for (auto& [id, play] : s.silentPlays) play.start += Now() - s.pausedAt;
}

bool AudioSystem::IsPaused() { return S().paused; }

const std::deque<PlayedSound>& AudioSystem::Played() { return S().played; }
void AudioSystem::ClearPlayed() { S().played.clear(); }

}  // namespace engine
