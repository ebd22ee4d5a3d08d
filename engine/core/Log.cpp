#include "engine/core/Log.hpp"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
LogLevel gLevel = LogLevel::Info;
Log::Sink gSink = nullptr;
void* gSinkUser = nullptr;
std::mutex gMutex;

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
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(gMutex);
    if (level < gLevel || level == LogLevel::None) return;
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    if (gSink) gSink(level, text, gSinkUser);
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
