#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

// The runtime's log: one line per call on stderr, "[12.345] [level] text", the time in seconds
// since the process started; also appended to a file when one is set. A warning or error that
// repeats word for word is written once, then counted: the 10th, 100th, 1000th... time are noted,
// and ReportRepeats tells the totals. Tests can capture lines; the sink hears every line.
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

    // Appends the lines to `file` as well (its folder made when missing); false with the reason
    // when it cannot be opened. An empty path stops writing to the file.
    static bool SetFile(const std::filesystem::path& file, std::string& error);
    // One line per repeated warning or error whose count has grown since it was last told, then
    // the counts start again (the end of a run).
    static void ReportRepeats();
};

}  // namespace engine
