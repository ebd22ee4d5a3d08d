#pragma once
#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

// Work done in a forked copy of this process, so that it starts from this process's state (a
// level run expects class-wide game state nobody has played with yet) and whatever it breaks or
// leaves behind dies with the copy. The copy's text comes back through a pipe.
namespace ForkedWork {

struct Child {
    pid_t pid = -1;
    FILE* output = nullptr;
};

// How the copy ended: what it wrote, and whether it exited normally after writing all of it.
struct Ending {
    std::string text;
    bool completed = false;
    // "exited with 1", "killed by signal 6", ... when it did not complete.
    std::string how;
};

// Runs `work` in a forked copy; the copy writes the returned text and exits without any clean-up
// of the shared state. Nothing when no process could be made.
std::optional<Child> Start(const std::function<std::string()>& work);
// Reads everything the copy writes and waits for it to end.
Ending Finish(Child& child);

}  // namespace ForkedWork
