/*
 * Runs small pieces of work in forked copies of the test process and checks what the parent gets
 * back: the text, whether the copy completed, and how it ended if not. Single copies go through
 * Start and Finish, several through a Batch.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/ForkedWork.hpp"

namespace {
// If no copy could be started, the expectation records the failure and an empty ending is
// returned, so nothing is dereferenced.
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

TEST(ForkedWork, ABatchRunsAtMostItsNumberOfCopiesAndHandsBackEachEndingInOrder) {
    // What happens in the parent, in order: "+i" when work i is added, "i:text" when it ended.
    std::vector<std::string> events;
    {
        // The event list is declared outside this block because the batch still calls back into it
        // while being destroyed.
        ForkedWork::Batch batch(2);
        for (int i = 0; i < 5; ++i) {
            events.push_back("+" + std::to_string(i));
            batch.Add(
                [i]() -> std::string {
                    if (i == 3) std::raise(SIGKILL);
                    return "copy " + std::to_string(i);
                },
                [&events, i](const ForkedWork::Ending& ending) {
                    events.push_back(std::to_string(i) + ":" + (ending.completed ? ending.text : ending.how));
                });
        }
        events.push_back("added");
    }  // the batch finishes the rest as it goes
    const std::string killed = "killed by signal " + std::to_string(SIGKILL);
    // With room for two, adding work 2 must first finish work 0, so "0:copy 0" follows "+2";
    // likewise 3 waits for 1 and 4 for 2. Works 3 and 4 are left for the destructor, after
    // "added".
    const std::vector<std::string> expected{"+0", "+1", "+2", "0:copy 0", "+3", "1:copy 1", "+4", "2:copy 2",
                                            "added", "3:" + killed, "4:copy 4"};
    EXPECT_EQ(events, expected);
}
