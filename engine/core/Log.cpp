/*
 * Filters, counts and writes log lines to stderr and, when one is open, to a file. Lines go
 * through Write, which drops those under the level, hands the rest to the sink, and passes them to
 * Emit unless they are a repeated warning or error. The level, sink, file and repeat counts are
 * shared state guarded by one mutex. That mutex is not recursive and is held while the sink runs,
 * so a sink must not log or change the log's settings.
 */
#include "engine/core/Log.hpp"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {
// Lines say how long the game has run; the clock starts with the process.
const std::chrono::steady_clock::time_point gStart = std::chrono::steady_clock::now();
// Repeats are counted for this many different texts; later ones are written each time.
constexpr std::size_t MAX_COUNTED_TEXTS = 4096;

struct Repeat {
    long long said = 0;  // since the counts last started
    // Starts at 1 because the first occurrence is written in full, so a text said once has no
    // total to report.
    long long told = 1;  // the count last written
};

LogLevel gLevel = LogLevel::Info;
Log::Sink gSink = nullptr;
void* gSinkUser = nullptr;
std::mutex gMutex;
// Never destroyed: objects that log from their destructors at exit still find them.
std::ofstream& gFile = *new std::ofstream;
std::unordered_map<std::string, Repeat>& gRepeats = *new std::unordered_map<std::string, Repeat>;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::None: break;
    }
    return "none";
}

// Divides out factors of ten: 1000 ends at 1 and passes, 20 ends at 2 and does not.
bool PowerOfTen(long long n) {
    while (n >= 10 && n % 10 == 0) n /= 10;
    return n == 1;
}

// Callers hold gMutex, so lines from several threads do not mix and reach stderr and the file in
// the same order.
void Emit(LogLevel level, std::string_view text) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - gStart).count();
    char prefix[64];
    std::snprintf(prefix, sizeof(prefix), "[%.3f] [%s] ", seconds, LevelName(level));
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    if (gFile.is_open()) {
        gFile << prefix << text << '\n';
        gFile.flush();
    }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(gMutex);
    if (level < gLevel || level == LogLevel::None) return;
    if (gSink) gSink(level, text, gSinkUser);
    if (level >= LogLevel::Warning) {
        // The key is the text alone: the same words as a warning and as an error share one count.
        auto found = gRepeats.find(std::string(text));
        if (found == gRepeats.end() && gRepeats.size() < MAX_COUNTED_TEXTS) {
            found = gRepeats.emplace(std::string(text), Repeat{}).first;
        }
        if (found != gRepeats.end()) {
            Repeat& r = found->second;
            // Of 25 equal lines the 1st is written plainly and the 10th with "(10 times so far)";
            // the others return below unwritten.
            if (++r.said > 1) {
                if (PowerOfTen(r.said)) {
                    r.told = r.said;
                    Emit(level, "(" + std::to_string(r.said) + " times so far) " + std::string(text));
                }
                return;
            }
        }
    }
    Emit(level, text);
}

void Log::ReportRepeats() {
    std::lock_guard lock(gMutex);
    for (const auto& [text, r] : gRepeats) {
        // After 25 occurrences said is 25 and told is 10, so the total is written; after exactly
        // 10 they are equal and nothing is.
        if (r.said > r.told) Emit(LogLevel::Warning, "(" + std::to_string(r.said) + " times in all) " + text);
    }
    gRepeats.clear();
}

bool Log::SetFile(const std::filesystem::path& file, std::string& error) {
    std::lock_guard lock(gMutex);
    gFile.close();
    // Closing a stream that has no open file sets its fail bit, which is reset here.
    gFile.clear();
    if (file.empty()) return true;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    gFile.open(file, std::ios::app);
    // A folder that could not be made shows up here as a failed open. The previous file is already
    // closed by then.
    if (!gFile) {
        error = "cannot append to " + file.string();
        gFile.close();
        return false;
    }
    return true;
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(gMutex);
    gLevel = level;
}

LogLevel Log::Level() {
    std::lock_guard lock(gMutex);
    return gLevel;
}

bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    // Matches against LevelName, so the names read and written agree. The match is exact, and
    // `out` keeps its value on failure.
    for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::None}) {
        if (name == LevelName(l)) {
            out = l;
            return true;
        }
    }
    return false;
}

void Log::SetSink(Sink sink, void* user) {
    std::lock_guard lock(gMutex);
    gSink = sink;
    gSinkUser = user;
}

}  // namespace engine
