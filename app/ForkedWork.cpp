/*
 * Runs functions in forked children and collects their text through pipes. Start forks and keeps
 * the read end, Finish drains it and reaps the child, and Batch queues children and finishes them
 * oldest first.
 */
#include "app/ForkedWork.hpp"

#include <sys/wait.h>
#include <unistd.h>

namespace ForkedWork {

std::optional<Child> Start(const std::function<std::string()>& work) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string text = work();
        size_t written = 0;
        while (written < text.size()) {
            // A write may take only part of the text, so the loop goes on from what was written.
            const ssize_t n = write(fds[1], text.data() + written, text.size() - written);
            if (n <= 0) _exit(1);
            written += static_cast<size_t>(n);
        }
        // Unlike exit, this does not flush stdio buffers copied from the parent, whose contents
        // would otherwise come out twice.
        _exit(0);
    }
    // While the parent held a write end, Finish would never see the end of the output.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return std::nullopt;
    }
    return Child{pid, fdopen(fds[0], "r")};
}

Ending Finish(Child& child) {
    Ending ending;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, child.output)) > 0) ending.text.append(buffer, n);
    std::fclose(child.output);
    child.output = nullptr;
    int status = 0;
    // Waiting comes after reading: a child with more text than the pipe holds blocks until it is
    // read.
    waitpid(child.pid, &status, 0);
    ending.completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (WIFEXITED(status)) {
        ending.how = "exited with " + std::to_string(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        ending.how = "killed by signal " + std::to_string(WTERMSIG(status));
    }
    return ending;
}

Batch::Batch(int parallel) : parallel_(static_cast<size_t>(parallel < 1 ? 1 : parallel)) {}

Batch::~Batch() { Finish(); }

void Batch::Add(const std::function<std::string()>& work, std::function<void(const Ending&)> done) {
    // With a limit of 2, the third Add waits for the first child even if the second has already
    // ended.
    if (running_.size() >= parallel_) FinishOldest();
    std::optional<Child> child = Start(work);
    if (!child) {
        done(Ending{"", false, "no process"});
        return;
    }
    running_.push_back({*child, std::move(done)});
}

void Batch::Finish() {
    while (!running_.empty()) FinishOldest();
}

void Batch::FinishOldest() {
    Running oldest = std::move(running_.front());
    running_.pop_front();
    oldest.done(ForkedWork::Finish(oldest.child));
}

}  // namespace ForkedWork
