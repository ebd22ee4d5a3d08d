/*
 * Turns game time into a frame of an atlas animation and hands that frame to the object's
 * SpriteRenderer. Play and Restart resolve a state name to an animation, Update advances time_ and
 * derives the frame index from it, and ShowFrame passes the picture on. The animation pointer
 * belongs to one atlas generation, so it is looked up again whenever that number changes.
 */
#include "engine/render/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/render/SpriteAtlas.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace engine {
namespace {
// Far beyond any animation's length in frames, and well inside the range of long long.
constexpr double MAX_STEP = 1e15;
}  // namespace

void Animator::Start() {
    // A state played before Start is kept; the entry state only fills the gap.
    if (!entryState.empty() && state_.empty()) Play(entryState);
}

void Animator::Play(std::string_view state) {
    if (state == state_ && !finished_ && generation_ == SpriteAtlas::Generation()) {
        Wake();
        return;
    }
    Restart(state);
}

void Animator::Restart(std::string_view state) {
    Wake();
    // The copy is complete before the assignment, so the view may point into state_ itself.
    state_ = std::string(state);
    Resolve();
    time_ = 0;
    frameIndex_ = 0;
    finished_ = false;
    ShowFrame();
}

void Animator::Resolve() {
    const SpriteAtlas& atlas = SpriteAtlas::Global();
    // State "Walk" with variant "Big" looks for "WalkBig" first and falls back to "Walk".
    animation_ = variant_.empty() ? nullptr : atlas.FindOptionalAnimation(state_ + variant_);
    if (!animation_) animation_ = atlas.FindAnimation(state_);
    // Recorded even when nothing was found, so Update does not repeat the search each frame.
    generation_ = SpriteAtlas::Generation();
}

void Animator::SetVariant(std::string_view variant) {
    if (variant == variant_) return;
    variant_ = std::string(variant);
    if (state_.empty()) return;
    Resolve();
    if (animation_ && !animation_->frames.empty()) {
        // The variant may have fewer frames: index 5 becomes 3 when it has four. time_ is
        // untouched, so the next Update works from the same clock.
        frameIndex_ = std::min(frameIndex_, static_cast<int>(animation_->frames.size()) - 1);
        ShowFrame();
    }
}

void Animator::Update() {
    if (generation_ != SpriteAtlas::Generation() && !state_.empty()) {
        // Restart zeroes the clock; restoring it lets the code below pick the right frame in this
        // same Update, and a finished animation finishes again.
        const double kept = time_;
        Restart(std::string(state_));
        time_ = kept;
    }
    if (!animation_ || animation_->frames.empty() || finished_) return;
    time_ += Time::deltaTime() * speed;
    if (time_ < 0) time_ = 0;
    const int count = static_cast<int>(animation_->frames.size());
    // A small tolerance so that a whole number of 60 Hz frames lands on the frame boundary.
    // Bounded before the cast: a huge speed or rate must not make it undefined.
    const double frames = std::floor(time_ * animation_->fps + 1e-6);
    // Clamping does not remove NaN, so a non-finite result is turned into step 0 first.
    const long long step = std::isfinite(frames) ? static_cast<long long>(std::clamp(frames, 0.0, MAX_STEP)) : 0;
    // With four frames, step 9 shows frame 1 when looping; otherwise it stays on frame 3 and
    // finishes.
    if (animation_->loop) {
        frameIndex_ = static_cast<int>(step % count);
    } else if (step >= count) {
        frameIndex_ = count - 1;
        finished_ = true;
    } else {
        frameIndex_ = static_cast<int>(step);
    }
    ShowFrame();
}

SpriteRenderer* Animator::Sprite() {
    const unsigned long long version = gameObject()->componentsVersion();
    // A null result is cached too, so an object without a sprite is searched again only when its
    // components change.
    if (version != spriteVersion_ || (sprite_ && !sprite_->IsAlive())) {
        sprite_ = GetComponent<SpriteRenderer>();
        spriteVersion_ = version;
    }
    return sprite_;
}

void Animator::ShowFrame() {
    if (!animation_ || animation_->frames.empty()) return;
    // Relies on callers keeping frameIndex_ within the current animation's frames.
    if (SpriteRenderer* sprite = Sprite()) sprite->SetFrame(animation_->frames[static_cast<size_t>(frameIndex_)]);
}

}  // namespace engine
