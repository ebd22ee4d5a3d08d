#include "app/GameOptions.hpp"

#include <charconv>

namespace {
bool ParseNumber(const std::string& text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::optional<GameOptions> GameOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    GameOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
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
        else if (a == "--verify-levels") o.verifyLevels = true;
        else if (a == "--frames") { if (!number(o.frames, 0)) return std::nullopt; }
        else if (a == "--level") { if (!number(n, 1)) return std::nullopt; o.level = static_cast<int>(n); }
        else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (a == "--dialog") { if (!value(o.dialog)) return std::nullopt; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
        else if (a == "--server") { if (!value(o.server)) return std::nullopt; }
        else if (a == "--replay") { if (!value(o.replay)) return std::nullopt; }
        else if (a == "--record") { if (!value(o.record)) return std::nullopt; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
        else if (a == "--log-level") { if (!value(o.logLevel)) return std::nullopt; }
        else {
            error = "unknown option " + a + " (see --help)";
            return std::nullopt;
        }
    }
    for (const char* scene : {"SPLASH", "HOME", "SELECTLEVEL", "GAME"}) {
        if (o.scene == scene) return o;
    }
    error = "--scene must be SPLASH, HOME, SELECTLEVEL or GAME, not \"" + o.scene + "\"";
    return std::nullopt;
}

std::string GameOptions::Help() {
    return "Usage: bricklands [options]\n"
           "  --headless            run without a window, as fast as the CPU allows\n"
           "  --realtime            pace headless frames at 60 per second of wall-clock time\n"
           "  --frames N            stop after N frames\n"
           "  --scene NAME          first scene: SPLASH (default), HOME, SELECTLEVEL or GAME\n"
           "  --level N             the level to play when starting on GAME\n"
           "  --dialog NAME         open a dialog at start\n"
           "  --data-dir DIR        keep preferences and saves in DIR\n"
           "  --dev                 development build: every level open, debug log\n"
           "  --offline             behave as if the device had no network (no server connection)\n"
           "  --server URL          the game server (http://host:port or ws://host:port/socket.io/)\n"
           "  --record FILE         write the inputs of the played attempt\n"
           "  --replay FILE         play recorded inputs back (with --headless --scene GAME --level N)\n"
           "  --screenshot FILE.png write a picture of the last frame\n"
           "  --verify-levels       play every level's replay headless and report\n"
           "  --log-level LEVEL     debug, info, warning, error or none\n"
           "  --help                this text\n";
}
