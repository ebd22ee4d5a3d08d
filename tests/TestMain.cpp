#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.hpp"

int main(int argc, char** argv) {
    // Tests never open a window or an audio device.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetLevel(engine::LogLevel::Warning);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
