#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/ForkedWork.hpp"

namespace {
ForkedWork::Ending InFork(const std::function<std::string()>& work) {
    auto child = ForkedWork::Start(work);
    EXPECT_TRUE(child);
    return child ? ForkedWork::Finish(*child) : ForkedWork::Ending{};
}
}  // namespace

TEST(ForkedWork, GivesBackAllTheCopyWroteAndTellsACrashFromAnEnd) {
    // More than a pipe holds at once: the copy waits for the reader.
    const std::string big(300 * 1024, 'x');
    const ForkedWork::Ending done = InFork([&big] { return big + "end\n"; });
    EXPECT_TRUE(done.completed) << done.how;
    EXPECT_EQ(done.text, big + "end\n");

    const ForkedWork::Ending crashed = InFork([]() -> std::string {
        std::raise(SIGKILL);
        return "never";
    });
    EXPECT_FALSE(crashed.completed);
    EXPECT_EQ(crashed.text, "");
    EXPECT_EQ(crashed.how, "killed by signal " + std::to_string(SIGKILL));

    const ForkedWork::Ending exited = InFork([]() -> std::string { std::_Exit(3); });
    EXPECT_FALSE(exited.completed);
    EXPECT_EQ(exited.how, "exited with 3");
}
