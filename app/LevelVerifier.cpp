/*
 * Turns recorded input into one text line per attempt, and judges attempts by reading those lines
 * back. Start runs a piece of work in a child process and Finish waits for the text it sends, so
 * the parent learns about a level only through that line. Run and CompareWithoutFire share a
 * pattern: a queue of children, oldest first, is kept at the parallel limit, then drained after
 * the last level. The wording of the lines is thus a contract: ": WIN " marks a pass and " bullets
 * " ends the part that is compared.
 */
#include "app/LevelVerifier.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "app/ForkedWork.hpp"
#include "app/LevelRun.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputRecording.hpp"

namespace {

// The line of one level, played in this (forked) process, with `maskedKeys` never held.
std::string Verify(const std::filesystem::path& replays, int level, std::uint32_t maskedKeys = 0) {
    const std::filesystem::path file = replays / ("Level" + std::to_string(level) + ".replay");
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) {
        return "level " + std::to_string(level) + ": FAILED no replay " + file.string();
    }
    std::string error;
    auto recording = engine::InputRecording::Load(file, error);
    if (!recording) return "level " + std::to_string(level) + ": FAILED " + file.string() + ": " + error;
    // A replay saved under the wrong number could win its own level and pass for this one.
    if (recording->level != level) {
        return "level " + std::to_string(level) + ": FAILED " + file.string() + " is of level " +
               std::to_string(recording->level);
    }
    // The default mask of 0 inverts to all ones and leaves the keys as recorded.
    for (engine::InputRecording::Frame& change : recording->changes) change.keys &= ~maskedKeys;
    // A level that does not win says why when the game logged an error on the way (a damaged
    // level file, a missing template).
    std::string firstError;
    // The lambda captures nothing, so the string to fill travels through the user pointer.
    engine::Log::SetSink(
        [](engine::LogLevel logLevel, std::string_view text, void* user) {
            auto& first = *static_cast<std::string*>(user);
            if (logLevel >= engine::LogLevel::Error && first.empty()) first = text;
        },
        &firstError);
    std::string line = LevelVerifier::Play(*recording);
    // The sink points at a local string, so it is detached before that string goes away.
    engine::Log::SetSink(nullptr, nullptr);
    if (line.find(": WIN ") == std::string::npos && !firstError.empty()) line += " (" + firstError + ")";
    return line;
}

// The level is kept beside the process because a crashed child sends no line to name it.
struct Child {
    int level;
    ForkedWork::Child work;
};

std::optional<Child> Start(int level, const std::function<std::string()>& work) {
    std::optional<ForkedWork::Child> child = ForkedWork::Start([&work] { return work() + "\n"; });
    if (!child) return std::nullopt;
    return Child{level, *child};
}

// The child's line, once it has ended; a child that died without one failed.
std::string Finish(Child& c) {
    const ForkedWork::Ending ending = ForkedWork::Finish(c.work);
    std::string line = ending.text;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    // Text from a child that did not complete is dropped, even if part of a line arrived.
    if (line.empty() || !ending.completed) line = "level " + std::to_string(c.level) + ": FAILED the check crashed";
    return line;
}

// What an attempt came to, without what was pressed on the way: the line up to its bullet count.
std::string Outcome(const std::string& line) { return line.substr(0, line.find(" bullets ")); }

}  // namespace

namespace LevelVerifier {

std::string Play(const engine::InputRecording& recording) {
    // The limit on frames ends a run that neither wins nor loses; GRACE_FRAMES lets it go on a
    // while after the recorded input.
    LevelRun run(recording);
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
        // Waiting for the oldest child keeps results in level order: with parallel 3, level 4
        // starts once level 1 is finished, even if level 2 ended sooner. The minimum of 1 keeps
        // front() off an empty queue when parallel is 0 or negative.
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

int CompareWithoutFire(const std::filesystem::path& replays, int firstLevel, int lastLevel, int parallel,
                       std::ostream& out) {
    constexpr std::uint32_t FIRE = 1u << static_cast<int>(engine::Key::Fire);
    // Each level twice, as recorded and with fire masked; lines[level] = {with, without}.
    std::map<int, std::array<std::string, 2>> lines;
    std::deque<std::pair<int, Child>> running;
    // The job's first number, 0 as recorded or 1 masked, picks the slot in the level's pair.
    auto finish = [&](std::pair<int, Child>& job) { lines[job.second.level][job.first] = Finish(job.second); };
    for (int level = firstLevel; level <= lastLevel; ++level) {
        for (int masked = 0; masked < 2; ++masked) {
            if (static_cast<int>(running.size()) >= std::max(1, parallel)) {
                finish(running.front());
                running.pop_front();
            }
            const std::uint32_t mask = masked ? FIRE : 0;
            std::optional<Child> child = Start(level, [&replays, level, mask] { return Verify(replays, level, mask); });
            if (!child) {
                lines[level][masked] = "level " + std::to_string(level) + ": FAILED no process";
                continue;
            }
            running.emplace_back(masked, *child);
        }
    }
    for (auto& job : running) finish(job);
    int changed = 0;
    for (const auto& [level, pair] : lines) {
        // A line without " bullets " is compared whole, so a missing replay, which fails with the
        // same words twice, counts as unchanged.
        if (Outcome(pair[0]) == Outcome(pair[1])) continue;
        ++changed;
        out << pair[0] << "\n  without fire: " << pair[1] << "\n";
    }
    out << changed << " of " << lines.size() << " levels change without fire\n";
    return changed;
}

}  // namespace LevelVerifier
