#pragma once
#include <string>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"

namespace engine {
class Image;
}

// An interface picture that cycles through its frames, one every `period` seconds.
class ImageAnimCanvas : public BaseBehaviour {
public:
    std::vector<std::string> sprites;
    engine::Weak<engine::Image> image;
    float period = 0.05f;
    bool running = false;

    void Start() override;
    // True starts the frames (again from the first), false stops them.
    void SetRunning(bool value);

private:
    engine::Routine Animate();
    engine::RoutineId routine_ = 0;
};
