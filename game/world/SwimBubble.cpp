/*
 * Lifts a bubble with growing speed once Run has been called, while a tween started by Run
 * measures its life and destroys the object at the end. Until then Update leaves it where it is.
 */
#include "game/world/SwimBubble.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Tween.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/world/FixtureContact.hpp"

namespace {
constexpr float FADED_ALPHA = 0.3f;
constexpr float MIN_LIFE = 1, MAX_LIFE = 2;  // seconds
}  // namespace

void SwimBubble::Awake() {
    // A renderer assigned beforehand is kept; the object's own is just the fallback.
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void SwimBubble::Run() {
    running = true;
    const float life = AppUtils::RandomFloat(MIN_LIFE, MAX_LIFE);
    engine::SpriteRenderer* sprite = spriteRenderer.Get();
    // Without a picture there is nothing to fade, but the bubble lasts as long.
    engine::Tween fade = sprite ? engine::Tween::Fade(*gameObject(), *sprite, FADED_ALPHA, life)
                                : engine::Tween::Value(1, FADED_ALPHA, life, [](float) {}, gameObject());
    // Held weakly, because the bubble may be destroyed by something else before its time is up.
    engine::Weak<engine::GameObject> bubble = gameObject();
    fade.OnComplete([bubble] {
        if (engine::GameObject* o = bubble.Get()) engine::Runtime::Current().Destroy(o);
    });
}

void SwimBubble::Update() {
    if (!running || !session_.InPlay(*this)) return;
    const float dt = engine::Time::deltaTime();
    // Speed is updated before position: from rest, with gravityUp 5 and a frame of 0.02 s, it
    // becomes 0.1 and the bubble rises 0.002.
    velocity.y += gravityUp * dt;
    engine::Vec3 at = transform().position();
    at.y += velocity.y * dt;
    transform().SetPosition(at);
}
