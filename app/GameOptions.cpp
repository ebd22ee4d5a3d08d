/*
 * Turns the command line into a GameOptions value in two stages: a loop that reads the arguments
 * from left to right, then checks on how the options fit together. The loop splits off the value
 * of --option=value first, and branches that need a value fetch it through two small helpers that
 * share the loop index and the attached text. The first error ends parsing with a message and no
 * options. Checks across options wait until the loop is over, so their verdict does not depend on
 * the order of the arguments. When an option is repeated, the later value wins.
 */
#include "app/GameOptions.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

#include "game/framework/Constant.hpp"

namespace {
// Faster than any display; a larger figure is a typing error.
constexpr long long MAX_REFRESH_RATE = 1000;

// Accepts a text only when the number fills it completely: "12x" reads as 12 but stops before the
// x, so it is refused. An empty text, a leading space or plus sign, and a figure too large for N
// fail as well, and so does a minus sign when N is unsigned.
template <typename N>
bool ParseNumber(const std::string& text, N& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

// The arguments must not include the program's own name, since reading starts at index 0 and would
// refuse it as an unknown option. The error text is written only on failure.
std::optional<GameOptions> GameOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    GameOptions o;
    bool sceneGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::optional<std::string> attached;  // the value of --option=value
        if (const size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            attached = a.substr(eq + 1);
            a.resize(eq);
        }
        auto value = [&](std::string& out) {
            if (attached) {
                // Taking the attached value also empties it, which tells the check at the end of
                // the loop that the option has used it.
                out = *std::exchange(attached, std::nullopt);
                return true;
            }
            // The next argument is taken whatever it looks like: "--scene --dev" makes "--dev" the
            // scene name, which the scene check then refuses. Advancing the shared index keeps the
            // loop from reading the value again as an option.
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // The limit is inclusive, so --frames 0 passes while --frames -1 is refused; the -1 that
        // means no limit can only come from the default.
        auto number = [&](long long& out, long long min) {
            std::string text;
            if (!value(text)) return false;
            if (!ParseNumber(text, out) || out < min) {
                error = a + " needs a whole number of at least " + std::to_string(min) + ", not \"" + text + "\"";
                return false;
            }
            return true;
        };
        long long n = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--realtime") o.realtime = true;
        else if (a == "--dev") o.dev = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--windowed") o.fullscreen = false;
        else if (a == "--log-file") { if (!value(o.logFile)) return std::nullopt; }
        else if (a == "--language") { if (!value(o.language)) return std::nullopt; }
        else if (a == "--verify-levels") o.verifyLevels = true;
        else if (a == "--verify-fire") o.verifyFire = true;
        else if (a == "--replays") { if (!value(o.replays)) return std::nullopt; }
        else if (a == "--level-overview") { if (!value(o.levelOverview)) return std::nullopt; }
        else if (a == "--frames") { if (!number(o.frames, 0)) return std::nullopt; }
        else if (a == "--refresh-rate") {
            // The figure is read as long long and checked against the upper limit before the cast,
            // so a huge one is reported with its real digits instead of being cut down to an int.
            if (!number(n, 1)) return std::nullopt;
            if (n > MAX_REFRESH_RATE) {
                error = "--refresh-rate must be 1 to " + std::to_string(MAX_REFRESH_RATE) + " frames a second, not " +
                        std::to_string(n);
                return std::nullopt;
            }
            o.refreshRate = static_cast<int>(n);
        }
        else if (a == "--level") {
            if (!number(n, 1)) return std::nullopt;
            if (n > Constant::MAX_LEVEL) {
                error = "--level must be 1 to " + std::to_string(Constant::MAX_LEVEL) + ", the game has no level " + std::to_string(n);
                return std::nullopt;
            }
            o.level = static_cast<int>(n);
        }
        else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; sceneGiven = true; }
        else if (a == "--seed") {
            // The seed does not go through the number helper because it may use all 64 unsigned
            // bits, more than long long can hold. Leaving the option out keeps the seed unset,
            // which differs from asking for seed 0.
            std::string text;
            if (!value(text)) return std::nullopt;
            std::uint64_t seed = 0;
            if (!ParseNumber(text, seed)) {
                error = "--seed needs a whole number of at least 0, not \"" + text + "\"";
                return std::nullopt;
            }
            o.seed = seed;
        }
        else if (a == "--dialog") { if (!value(o.dialog)) return std::nullopt; }
        else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
            // An empty text can arrive through "--data-dir=" or an empty argument. Left alone, it
            // would look the same as the option not being given.
            if (o.dataDir.empty()) {
                error = "--data-dir needs a folder, not an empty text";
                return std::nullopt;
            }
        }
        else if (a == "--server") { if (!value(o.server)) return std::nullopt; }
        else if (a == "--replay") { if (!value(o.replay)) return std::nullopt; }
        else if (a == "--record") { if (!value(o.record)) return std::nullopt; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
        else if (a == "--log-level") { if (!value(o.logLevel)) return std::nullopt; }
        else {
            error = "unknown option " + a + " (see --help)";
            return std::nullopt;
        }
        // An attached value still here was not taken by the branch that ran, as with "--dev=1".
        // Unknown options have already returned, so they get their own message.
        if (attached) {
            error = a + " takes no value";
            return std::nullopt;
        }
    }
    // A level to play, a recording or a replay start in the level itself.
    if (!sceneGiven && (o.level > 0 || !o.replay.empty() || !o.record.empty())) o.scene = "GAME";
    // Checked after the default scene is settled, so one test covers a typed name and a derived
    // one. The comparison is exact: "game" is refused. With --level 3 alone the scene is GAME,
    // while --level 3 --scene HOME stays on HOME.
    const std::vector<std::string> scenes{"SPLASH", "HOME", "SELECTLEVEL", "GAME"};
    if (std::find(scenes.begin(), scenes.end(), o.scene) == scenes.end()) {
        error = "--scene must be SPLASH, HOME, SELECTLEVEL or GAME, not \"" + o.scene + "\"";
        return std::nullopt;
    }
    // Inputs only replay the same way from the first frame of the level they were recorded on.
    if ((!o.replay.empty() || !o.record.empty()) && o.scene != "GAME") {
        // Reached only when --scene named another scene, since a replay or recording otherwise
        // selects GAME itself. If both options were given, the message names --replay.
        error = std::string(o.replay.empty() ? "--record" : "--replay") + " plays the GAME scene, not " + o.scene;
        return std::nullopt;
    }
    if (!o.record.empty() && !o.replay.empty()) {
        error = "--record and --replay cannot be used together";
        return std::nullopt;
    }
    // Level 0 can only mean that --level was not given, as the option itself starts at 1. A replay
    // passes without a level.
    if (!o.record.empty() && o.level == 0) {
        error = "--record needs --level N: an attempt is recorded from the start of its level";
        return std::nullopt;
    }
    return o;
}

// One long literal, kept by hand beside Parse: option names, defaults and scene names are repeated
// here, so a change in Parse needs the same change in this text.
std::string GameOptions::Help() {
    return "Usage: bricklands [options]\n"
           "  --headless            run without a window, as fast as the CPU allows\n"
           "  --realtime            pace headless frames at 60 per second of wall-clock time\n"
           "  --frames N            stop after N frames\n"
           "  --refresh-rate HZ     in a window, draw HZ frames a second (default: the display's\n"
           "                        rate); above 60 the frames between the game's 60 steps a\n"
           "                        second show things part of the way between two steps\n"
           "  --scene NAME          first scene: SPLASH (default), HOME, SELECTLEVEL or GAME\n"
           "  --level N             the level to play; starts on GAME unless --scene says otherwise\n"
           "  --dialog NAME         open a dialog at start\n"
           "  --data-dir DIR        keep preferences and saves in DIR (one game at a time: a second\n"
           "                        game on the same folder says so and exits with 3)\n"
           "  --dev                 development build: every level open, debug log\n"
           "  --offline             behave as if the device had no network (no server connection)\n"
           "  --server URL          the game server (http://host:port, ws://host:port/socket.io/, or https/wss)\n"
           "  --seed N              seed of the game's random numbers (a replay uses its recorded one)\n"
           "  --record FILE         write the inputs of each frame of the attempt at --level N, up to\n"
           "                        its end\n"
           "  --replay FILE         play recorded inputs back (with --headless [--level N]) and print\n"
           "                        level N: WIN|GAME_OVER|TIMEOUT score S coins C stars K frames F\n"
           "                        kills E bullets B (enemies killed, bullets fired)\n"
           "                        exit 0 on a win, 1 otherwise, 2 on a broken or foreign file;\n"
           "                        TIMEOUT: the level timer ran out, or the inputs ended first\n"
           "                        (recorded and replayed attempts start from a fresh player kept in\n"
           "                        memory; --data-dir does not apply to them)\n"
           "  --screenshot FILE.png write a picture of the last frame\n"
           "  --verify-levels       play every level's replay (replays/Level<n>.replay) headless\n"
           "                        from a fresh player; one line per level, then\n"
           "                        \"N passed, M failed\"; exit 1 when any fails\n"
           "  --verify-fire         play every level's replay as recorded and with the fire key\n"
           "                        taken out; both lines of each level that ends otherwise\n"
           "                        without fire, then \"K of N levels change without fire\"\n"
           "  --replays DIR         where --verify-levels and --verify-fire find the replays\n"
           "                        (default replays)\n"
           "  --level-overview FILE.png  draw the whole of --level N into one picture\n"
           "  --fullscreen          play on the whole screen (F11 switches)\n"
           "  --windowed            play in a window\n"
           "  --language CODE       the game's language for this run: en, es, pt_BR or vi (default:\n"
           "                        the one chosen in the settings, else LANGUAGE, LC_ALL or LANG)\n"
           "  --log-level LEVEL     debug, info, warning, error or none\n"
           "  --log-file FILE       append the log's lines to FILE as well\n"
           "  --version             print the version and stop\n"
           "  --help                this text\n"
           "Every option with a value also takes it as --option=VALUE.\n"
           "Saves live in $XDG_DATA_HOME/bricklands (or $BRICKLANDS_DATA_DIR, or --data-dir), the\n"
           "key bindings (input.json) in $XDG_CONFIG_HOME/bricklands; F12 saves a screenshot.\n";
}
