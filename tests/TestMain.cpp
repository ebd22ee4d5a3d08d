#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GameIdentity.hpp"
#include "engine/core/Log.hpp"

int main(int argc, char** argv) {
    // The tests read the game's stored replays and run as the game does.
    engine::AppIdentity::Set(GameIdentity());
    // Tests never open a window or an audio device.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetLevel(engine::LogLevel::Warning);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
