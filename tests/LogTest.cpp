#include <gtest/gtest.h>
#include "engine/core/Log.hpp"
TEST(Log, ParsesLevelNames) {
    engine::LogLevel l{};
    EXPECT_TRUE(engine::Log::ParseLevel("warning", l));
    EXPECT_EQ(l, engine::LogLevel::Warning);
    EXPECT_FALSE(engine::Log::ParseLevel("loud", l));
}
