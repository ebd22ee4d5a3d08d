#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The game's command line.
struct GameOptions {
    bool headless = false;
    bool realtime = false;
    bool dev = false;
    bool help = false;
    bool version = false;
    bool verifyLevels = false;
    bool verifyFire = false;
    bool offline = false;
    long long frames = -1;  // stop after this many steps; -1: run until quit
    int refreshRate = 0;  // frames drawn a second in a window; 0: the display's own rate
    std::string scene = "SPLASH";  // GAME when only --level is given
    int level = 0;
    std::optional<std::uint64_t> seed;  // the random generators' seed; a replay brings its own
    std::string dialog;
    std::string dataDir;
    std::string server;
    std::string replay;
    std::string record;
    std::string screenshot;
    std::string logLevel;  // empty: info, or error for the level check
    std::string logFile;  // the log's lines also appended here
    std::string language;  // --language CODE for this run; empty: the stored choice or the system's
    std::optional<bool> fullscreen;  // --fullscreen or --windowed for this run; nothing: windowed
    std::string replays = "replays";
    std::string levelOverview;  // draw --level N into this picture and stop  // where the level check finds Level<n>.replay

    // Parses argv; "--option=value" is the same as "--option value". On a bad command line returns
    // nullopt and sets `error`.
    static std::optional<GameOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Help();
};
