/*
 * Cycles three loading texts on the object's Text in an endless routine that SetRunning starts and
 * stops.
 */
#include "game/ui/TextLoading.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/i18n/Localization.hpp"
#include "engine/ui/Text.hpp"

void TextLoading::Start() {
    BaseBehaviour::Start();
    SetRunning(running);
}

void TextLoading::SetRunning(bool value) {
    running = value;
    // Stopped even when starting, so that two calls with true never leave two loops writing the
    // text.
    StopRoutine(routine_);
    routine_ = 0;
    if (running) routine_ = StartRoutine(Animate());
}

engine::Routine TextLoading::Animate() {
    static constexpr const char* STEPS[] = {engine::TrLater("LOADING."), engine::TrLater("LOADING.."), engine::TrLater("LOADING...")};
    for (;;) {
        for (const char* text : STEPS) {
            co_await engine::Wait(STEP_SECONDS);
            if (auto* t = GetComponent<engine::Text>()) t->text = text;
        }
        // Together with the wait that opens the next round, this holds the third step for 1 s, the
        // others for 0.5 s.
        co_await engine::Wait(STEP_SECONDS);
    }
}
