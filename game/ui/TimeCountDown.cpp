#include "game/ui/TimeCountDown.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Text.hpp"

void TimeCountDown::Awake() { text1 = GetComponent<engine::Text>(); }

void TimeCountDown::SetText(const std::string& text) {
    if (engine::Text* t = text1.Get()) t->text = text;
}

void TimeCountDown::RunDown(float time, std::function<void()> finish, bool countDown) {
    timeRemain = time;
    finishAction = std::move(finish);
    countDownTo1 = countDown;
    running = true;
}

void TimeCountDown::Update() {
    if (!running) return;
    timeRemain -= engine::Time::deltaTime();
    if (timeRemain < 0) {
        running = false;
        if (finishAction) finishAction();
        return;
    }
    SetText(std::to_string(static_cast<int>(timeRemain) + (countDownTo1 ? 1 : 0)));
}
