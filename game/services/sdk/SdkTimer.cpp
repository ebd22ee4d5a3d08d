/*
 * Delays work with a tween sequence that tests the owner's token when the interval ends, not when
 * it starts.
 */
#include "game/services/sdk/SdkTimer.hpp"

#include "engine/core/Tween.hpp"

void SdkTimer::After(double seconds, std::weak_ptr<void> owner, std::function<void()> work) {
    engine::Tween::Sequence()
        .AppendInterval(seconds)
        .AppendCallback([owner = std::move(owner), work = std::move(work)] {
            if (!owner.expired()) work();
        })
        .SetUnscaled();
}
