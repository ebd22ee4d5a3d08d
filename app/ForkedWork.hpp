#pragma once
#include <sys/types.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>

// Work done in a forked copy of this process, so that it starts from this process's state (a
// level run expects class-wide game state nobody has played with yet, and a copy of a run in
// progress goes on from where the run stands) and whatever it breaks or leaves behind dies with
// the copy. The copy's text comes back through a pipe.
namespace ForkedWork {

struct Child {
    pid_t pid = -1;
    FILE* output = nullptr;
};

// How the copy ended: what it wrote, and whether it exited normally after writing all of it.
struct Ending {
    std::string text;
    bool completed = false;
    // "exited with 1", "killed by signal 6", "no process" ... when it did not complete.
    std::string how;
};

// Runs `work` in a forked copy; the copy writes the returned text and exits without any clean-up
// of the shared state. Nothing when no process could be made.
std::optional<Child> Start(const std::function<std::string()>& work);
// Reads everything the copy writes and waits for it to end.
Ending Finish(Child& child);

// Several copies at once: at most `parallel` run, and adding one more first finishes the oldest.
// Each copy's ending is handed to its `done` as it is read, in the order the work was added; a
// copy that could not be made ends at once, not completed, "no process".
class Batch {
public:
    explicit Batch(int parallel);
    // Finishes the copies still running.
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // The copy is forked here, from this process as it stands now.
    void Add(const std::function<std::string()>& work, std::function<void(const Ending&)> done);
    // Waits for every copy still running and hands each its ending.
    void Finish();

private:
    struct Running {
        Child child;
        std::function<void(const Ending&)> done;
    };
    void FinishOldest();

    size_t parallel_;
    std::deque<Running> running_;
};

}  // namespace ForkedWork
