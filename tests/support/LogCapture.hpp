/*
 * Redirects the engine's log into a vector for as long as one object lives. The constructor saves
 * the current level and installs the static Sink with `this` as its context, Sink appends each
 * text to lines_, and the destructor puts the saved level back.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.hpp"

// Collects the log lines written while it lives (at info level and above).
class LogCapture {
public:
    LogCapture() {
        previous_ = engine::Log::Level();
        engine::Log::SetLevel(engine::LogLevel::Info);
        engine::Log::SetSink(&LogCapture::Sink, this);
    }
    ~LogCapture() {
        // The sink was given a raw pointer to this object, so it is replaced before lines_ goes
        // away.
        engine::Log::SetSink(nullptr, nullptr);
        engine::Log::SetLevel(previous_);
    }
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view part) const {
        for (auto& l : lines_) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
    int Count(std::string_view part) const {
        int n = 0;
        for (auto& l : lines_) n += l.find(part) != std::string::npos;
        return n;
    }

private:
    static void Sink(engine::LogLevel, std::string_view text, void* self) {
        static_cast<LogCapture*>(self)->lines_.emplace_back(text);
    }
    std::vector<std::string> lines_;
    engine::LogLevel previous_;
};
