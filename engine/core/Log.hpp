#pragma once
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

// The runtime's log: one line per call on stderr, "[level] text". Tests can capture lines.
class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Parses "debug", "info", "warning", "error" or "none"; false when the name is unknown.
    static bool ParseLevel(std::string_view name, LogLevel& out);

    // Every written line (at or above the level) is also handed to the sink when one is set.
    using Sink = void (*)(LogLevel, std::string_view, void* user);
    static void SetSink(Sink sink, void* user);
};

}  // namespace engine
