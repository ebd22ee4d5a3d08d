/*
 * A looping routine gives the picture one sprite name after another, and the stored routine id
 * lets each restart or stop end the previous loop first.
 */
#include "game/ui/ImageAnimCanvas.hpp"

#include "engine/ui/Image.hpp"

void ImageAnimCanvas::Start() {
    BaseBehaviour::Start();
    SetRunning(running);
}

void ImageAnimCanvas::SetRunning(bool value) {
    running = value;
    StopRoutine(routine_);
    routine_ = 0;
    if (running) routine_ = StartRoutine(Animate());
}

engine::Routine ImageAnimCanvas::Animate() {
    for (;;) {
        if (sprites.empty()) co_return;
        const std::vector<std::string> round = sprites;  // the list is read again every round
        for (const std::string& frame : round) {
            // The wait comes before the sprite, so the first frame appears one period after the
            // start.
            co_await engine::Wait(period);
            if (engine::Image* target = image.Get()) target->SetSprite(frame);
        }
    }
}
