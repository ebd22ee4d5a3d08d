#pragma once
#include "engine/core/Runtime.hpp"
#include "engine/input/InputRecording.hpp"

namespace engine {

// Records the frame's input in the Input phase (add it after the platform input system, so it sees
// what that system fed). The first frame it sees is frame 0 of the recording.
class InputRecorder : public RuntimeSystem {
public:
    InputRecorder(Runtime& runtime, int level, std::uint64_t seed);
    ~InputRecorder() override;
    void OnPhase(FramePhase phase) override;
    const InputRecording& recording() const { return recording_; }

private:
    Runtime& runtime_;
    InputRecording recording_;
    long long firstFrame_ = -1;
    std::uint32_t lastKeys_ = 0;
};

// Plays a recording back: at each frame's Input phase it sets the keys held and replays the
// pointer events of that frame, as a player's hands would have.
class InputPlayer : public RuntimeSystem {
public:
    InputPlayer(Runtime& runtime, InputRecording recording);
    ~InputPlayer() override;
    void OnPhase(FramePhase phase) override;
    // Every recorded frame has been played.
    bool finished() const { return played_ >= recording_.frames; }
    // Extends the recording by one frame with these keys held (a recording made as it plays).
    void Append(std::uint32_t keys);
    const InputRecording& recording() const { return recording_; }

private:
    Runtime& runtime_;
    InputRecording recording_;
    long long played_ = 0;
    size_t next_ = 0;
    std::uint32_t keys_ = 0;
};

}  // namespace engine
