#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Weak.hpp"

namespace engine {
class Text;
}

// A countdown shown as whole seconds that calls back once when the time is up: the level timer
// and the revive offer. Clearing `running` freezes it; setting it again resumes the count.
class TimeCountDown : public engine::Behaviour {
public:
    bool running = false;
    float timeRemain = 0;
    std::function<void()> finishAction;
    // Shows the whole seconds left plus one, so the display ends on 1 instead of 0.
    bool countDownTo1 = false;
    engine::Weak<engine::Text> text1;

    void Awake() override;
    void Update() override;

    void SetText(const std::string& text);
    void RunDown(float time, std::function<void()> finish, bool countDown);
    // Stops the count and shows `time` as the count would: the time a countdown about to start has.
    void ShowTime(float time);
    float GetRemainTime() const { return timeRemain; }

private:
    void ShowRemain();
    // The count itself, kept in double so that 250 s of 1/60 s frames end on the right frame;
    // timeRemain shows it.
    double remain_ = 0;
};
