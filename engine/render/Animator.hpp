#pragma once
#include <string>
#include <string_view>

#include "engine/core/Behaviour.hpp"

namespace engine {

class SpriteRenderer;
struct SpriteAnimation;

// Plays animations of the sprite atlas by name on the SpriteRenderer of its object. Frames advance
// with the game clock in Update, `speed` times as fast as the atlas's frame rate; a looping
// animation wraps, another stops on its last frame and reports finished.
// A variant (a suffix such as "Big") shows, for any state played, the atlas's state + variant
// when it exists: the same state drawn for another form of the object, on the same clock.
class Animator : public Behaviour {
public:
    std::string entryState;  // played when the animator starts, if set
    float speed = 1;

    void Start() override;
    void Update() override;

    // Plays the state from its first frame, unless it is already the state playing and not yet
    // finished (asking again each frame keeps it running). A missing state is logged once and
    // leaves the picture as it is.
    void Play(std::string_view state);
    // Plays the state from its first frame even when it is the one playing.
    void Restart(std::string_view state);
    // Holds the picture as it is and stops the clock, until the next Play, Restart or Wake (an
    // enemy asleep out of the camera's wake area is not seen).
    void Sleep() { SetAsleep(true); }
    void Wake() { SetAsleep(false); }
    // Switches the variant; the state playing goes on at the same time and frame.
    void SetVariant(std::string_view variant);
    const std::string& variant() const { return variant_; }
    const std::string& currentState() const { return state_; }
    bool IsPlaying(std::string_view state) const { return state_ == state; }
    bool finished() const { return finished_; }
    int frameIndex() const { return frameIndex_; }
    // Seconds into the current state, scaled by speed.
    double stateTime() const { return time_; }

private:
    void ShowFrame();
    void Resolve();
    SpriteRenderer* Sprite();
    // The sprite it drives, looked for again only when the object's components change: a lookup
    // every frame costs more than all the rest of the step.
    SpriteRenderer* sprite_ = nullptr;
    unsigned long long spriteVersion_ = ~0ull;
    std::string state_;
    std::string variant_;
    const SpriteAnimation* animation_ = nullptr;
    int generation_ = -1;
    double time_ = 0;
    int frameIndex_ = 0;
    bool finished_ = false;
};

}  // namespace engine
