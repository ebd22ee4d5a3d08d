/*
 * Removes the puff once its animation has finished, or at the first update if it has no Animator.
 */
#include "game/player/DustPuff.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Animator.hpp"

void DustPuff::Update() {
    const engine::Animator* animator = GetComponent<engine::Animator>();
    if (!animator || animator->finished()) engine::Runtime::Current().Destroy(gameObject());
}
