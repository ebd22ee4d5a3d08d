/*
 * Stores input as a sparse list of changes and feeds such a list back. The recorder adds an entry
 * only on frames where the held keys differ or pointer events came in, while the frame count
 * covers the quiet frames between them. The player counts its own frames and applies an entry when
 * its index comes up.
 */
#include "engine/input/InputRecorder.hpp"

namespace engine {

InputRecorder::InputRecorder(Runtime& runtime, int level, std::uint64_t seed) : runtime_(runtime) {
    recording_.level = level;
    recording_.seed = seed;
    runtime_.AddSystem(this);
}

// The runtime is used here, so it must outlive the recorder.
InputRecorder::~InputRecorder() { runtime_.RemoveSystem(this); }

void InputRecorder::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    if (firstFrame_ < 0) firstFrame_ = runtime_.frameCount();
    const long long index = runtime_.frameCount() - firstFrame_;
    const std::uint32_t keys = InputRecording::HeldKeys();
    const auto& pointers = Input::pointerEvents();
    // Frame 0 is stored even with nothing held, so a recording starts from a known key state.
    if (index == 0 || keys != lastKeys_ || !pointers.empty()) {
        recording_.changes.push_back({index, keys, pointers});
        lastKeys_ = keys;
    }
    recording_.frames = index + 1;
}

InputPlayer::InputPlayer(Runtime& runtime, InputRecording recording)
    : runtime_(runtime), recording_(std::move(recording)) {
    runtime_.AddSystem(this);
}

InputPlayer::~InputPlayer() { runtime_.RemoveSystem(this); }

void InputPlayer::Append(std::uint32_t keys) {
    const std::uint32_t last = recording_.changes.empty() ? 0 : recording_.changes.back().keys;
    // Frames count from 0, so the current count is the new frame's index. Append a frame before
    // its Input phase is played: the player matches indices exactly and would not go back for it.
    if (recording_.changes.empty() || keys != last) recording_.changes.push_back({recording_.frames, keys, {}});
    ++recording_.frames;
}

void InputPlayer::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    // The player starts the input frame itself, which clears the last frame's edges before new
    // ones are fed.
    Input::BeginFrame();
    // One entry is taken per frame, so the indices must rise strictly.
    if (next_ < recording_.changes.size() && recording_.changes[next_].index == played_) {
        const InputRecording::Frame& f = recording_.changes[next_++];
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
            const bool held = (f.keys >> k) & 1u;
            // Only differing bits are fed: going from binary 101 to 110 releases key 0, presses
            // key 1 and leaves key 2 held without a new edge.
            if (held != (((keys_ >> k) & 1u) != 0)) {
                if (held) {
                    Input::PressKey(static_cast<Key>(k));
                } else {
                    Input::ReleaseKey(static_cast<Key>(k));
                }
            }
        }
        keys_ = f.keys;
        for (const PointerEvent& p : f.pointers) {
            switch (p.type) {
                case PointerEvent::Type::Down: Input::TouchDown(p.fingerId, p.position); break;
                case PointerEvent::Type::Move: Input::TouchMove(p.fingerId, p.position); break;
                case PointerEvent::Type::Up: Input::TouchUp(p.fingerId, p.position); break;
            }
        }
    }
    // Counts quiet frames too, and goes on past the end, where the last keys stay held.
    ++played_;
}

}  // namespace engine
