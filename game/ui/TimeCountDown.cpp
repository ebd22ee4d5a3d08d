/*
 * Counts a time down by frame time, shows it as whole seconds and calls back at the end. RunDown
 * arms it, Update does the counting, and ShowTime shows a time without counting.
 */
#include "game/ui/TimeCountDown.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Text.hpp"

void TimeCountDown::Awake() { text1 = GetComponent<engine::Text>(); }

void TimeCountDown::SetText(const std::string& text) {
    if (engine::Text* t = text1.Get()) t->text = text;
}

namespace {
// Rounding room, so that whole seconds of frames land on their frame.
constexpr double EPSILON = 1e-6;
}  // namespace

void TimeCountDown::RunDown(float time, std::function<void()> finish, bool countDown) {
    timeRemain = time;
    remain_ = time;
    finishAction = std::move(finish);
    countDownTo1 = countDown;
    running = true;
}

void TimeCountDown::Update() {
    if (!running) return;
    remain_ -= engine::Runtime::Current().deltaTime();
    timeRemain = static_cast<float>(remain_);
    // A remainder of exactly 0 is still shown; the end comes on the next frame that takes time
    // off.
    if (remain_ < -EPSILON) {
        // Cleared before the callback, so a count the callback starts is not switched off again.
        running = false;
        if (finishAction) finishAction();
        return;
    }
    ShowRemain();
}

void TimeCountDown::ShowTime(float time) {
    running = false;
    timeRemain = time;
    remain_ = time;
    ShowRemain();
}

void TimeCountDown::ShowRemain() {
    // 2.4 shows 2, or 3 with countDownTo1; 1.9999999 is lifted to 2 by EPSILON.
    SetText(std::to_string(static_cast<int>(remain_ + EPSILON) + (countDownTo1 ? 1 : 0)));
}
