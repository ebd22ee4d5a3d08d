#include "app/LevelVerifier.hpp"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "app/LevelRun.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/InputRecording.hpp"

namespace {

// The line of one level, played in this (forked) process.
std::string Verify(const std::filesystem::path& replays, int level) {
    const std::filesystem::path file = replays / ("Level" + std::to_string(level) + ".replay");
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) {
        return "level " + std::to_string(level) + ": FAILED no replay " + file.string();
    }
    std::string error;
    const auto recording = engine::InputRecording::Load(file, error);
    if (!recording) return "level " + std::to_string(level) + ": FAILED " + file.string() + ": " + error;
    if (recording->level != level) {
        return "level " + std::to_string(level) + ": FAILED " + file.string() + " is of level " +
               std::to_string(recording->level);
    }
    // A level that does not win says why when the game logged an error on the way (a damaged
    // level file, a missing template).
    std::string firstError;
    engine::Log::SetSink(
        [](engine::LogLevel logLevel, std::string_view text, void* user) {
            auto& first = *static_cast<std::string*>(user);
            if (logLevel >= engine::LogLevel::Error && first.empty()) first = text;
        },
        &firstError);
    std::string line = LevelVerifier::Play(*recording);
    engine::Log::SetSink(nullptr, nullptr);
    if (line.find(": WIN ") == std::string::npos && !firstError.empty()) line += " (" + firstError + ")";
    return line;
}

struct Child {
    int level;
    pid_t pid;
    FILE* output;
};

// Runs `work` in a forked copy of this process; its line comes back through a pipe.
std::optional<Child> Start(int level, const std::function<std::string()>& work) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string line = work() + "\n";
        const bool ok = write(fds[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return std::nullopt;
    }
    return Child{level, pid, fdopen(fds[0], "r")};
}

// The child's line, once it has ended; a child that died without one failed.
std::string Finish(Child& c) {
    std::string line;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, c.output)) line += buffer;
    std::fclose(c.output);
    int status = 0;
    waitpid(c.pid, &status, 0);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        line = "level " + std::to_string(c.level) + ": FAILED the check crashed";
    }
    return line;
}

}  // namespace

namespace LevelVerifier {

std::string Play(const engine::InputRecording& recording) {
    LevelRun run(recording.level, recording.seed, &recording);
    while (run.end() == LevelRun::End::NONE && run.frames() < recording.frames + LevelRun::GRACE_FRAMES) run.Step();
    return LevelRun::ResultLine(recording.level, run.result());
}

std::string PlayInFork(const engine::InputRecording& recording) {
    std::optional<Child> child = Start(recording.level, [&recording] { return Play(recording); });
    return child ? Finish(*child) : "level " + std::to_string(recording.level) + ": FAILED no process";
}

int Run(const std::filesystem::path& replays, int firstLevel, int lastLevel, int parallel, std::ostream& out) {
    int passed = 0, failed = 0;
    std::deque<Child> running;
    auto finish = [&](Child& c) {
        const std::string line = Finish(c);
        if (line.find(": WIN ") != std::string::npos) {
            ++passed;
        } else {
            ++failed;
        }
        out << line << "\n" << std::flush;
    };
    for (int level = firstLevel; level <= lastLevel; ++level) {
        if (static_cast<int>(running.size()) >= std::max(1, parallel)) {
            finish(running.front());
            running.pop_front();
        }
        std::optional<Child> child = Start(level, [&replays, level] { return Verify(replays, level); });
        if (!child) {
            out << "level " << level << ": FAILED no process\n";
            ++failed;
            continue;
        }
        running.push_back(*child);
    }
    for (Child& c : running) finish(c);
    out << passed << " passed, " << failed << " failed\n";
    return failed;
}

}  // namespace LevelVerifier
