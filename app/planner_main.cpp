// bricklands-planner: writes a replay that finishes a level, found by playing the game forward.
//   bricklands-planner --level N --out replays/LevelN.replay [--seed S] [--parallel P]
//                      [--progress 1] [--partial FILE]
// --partial keeps the latest attempt that ended at a dead end, to be watched with --replay.
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "app/GameIdentity.hpp"
#include "app/LevelVerifier.hpp"
#include "app/ReplayPlanner.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/InputRecording.hpp"

namespace {

// The keys held on each frame, as a recording of the level.
engine::InputRecording ToRecording(const ReplayPlanner::Settings& settings, const std::vector<std::uint32_t>& keys) {
    engine::InputRecording recording;
    recording.level = settings.level;
    recording.seed = settings.seed;
    recording.feel = settings.feel.ToRecorded();
    recording.frames = static_cast<long long>(keys.size());
    for (size_t f = 0; f < keys.size(); ++f) {
        if (f == 0 || keys[f] != keys[f - 1]) recording.changes.push_back({static_cast<long long>(f), keys[f], {}});
    }
    return recording;
}

}  // namespace

int main(int argc, char** argv) {
    engine::AppIdentity::Set(GameIdentity());
    ReplayPlanner::Settings settings;
    settings.parallel = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
    std::string out, partial;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        try {
            if (flag == "--level") settings.level = std::stoi(value);
            else if (flag == "--seed") settings.seed = std::stoull(value);
            else if (flag == "--parallel") settings.parallel = std::stoi(value);
            else if (flag == "--out") out = value;
            else if (flag == "--partial") partial = value;
            else if (flag == "--progress") settings.progress = value == "1";
            else {
                std::cerr << "bricklands-planner: unknown option " << flag << "\n";
                return 2;
            }
        } catch (const std::exception&) {
            std::cerr << "bricklands-planner: " << flag << " needs a number, not \"" << value << "\"\n";
            return 2;
        }
    }
    if (out.empty() || settings.level < 1) {
        std::cerr << "usage: bricklands-planner --level N --out FILE [--seed S] [--parallel P] [--progress 1] "
                     "[--partial FILE]\n";
        return 2;
    }
    if (!partial.empty()) {
        settings.onDeadEnd = [&settings, &partial](const std::vector<std::uint32_t>& keys) {
            ToRecording(settings, keys).Save(partial);
        };
    }
    engine::Log::SetLevel(engine::LogLevel::Error);
    std::string log;
    const auto keys = ReplayPlanner::Plan(settings, log);
    std::cerr << log;
    if (!keys) return 1;
    const engine::InputRecording recording = ToRecording(settings, *keys);
    // A replay must win when it is played back on its own.
    const std::string line = LevelVerifier::PlayInFork(recording);
    if (line.find(": WIN ") == std::string::npos) {
        std::cerr << "bricklands-planner: the planned attempt does not replay to a win: " << line << "\n";
        return 1;
    }
    if (!recording.Save(out)) {
        std::cerr << "bricklands-planner: cannot write " << out << "\n";
        return 1;
    }
    std::cout << line << " (" << out << ")\n";
    return 0;
}
