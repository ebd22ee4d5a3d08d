#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/Log.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDir.hpp"

TEST(Log, ParsesLevelNames) {
    engine::LogLevel l{};
    EXPECT_TRUE(engine::Log::ParseLevel("warning", l));
    EXPECT_EQ(l, engine::LogLevel::Warning);
    EXPECT_FALSE(engine::Log::ParseLevel("loud", l));
}

namespace {
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

// The file gets the lines with their time; a warning said 25 times is written once, noted at its
// 10th time and totalled at the end, while the sink (the tests' capture) still hears each one.
TEST(Log, WritesTimedLinesToTheFileAndCountsRepeats) {
    engine::Log::ReportRepeats();  // counts of earlier tests in this process start again
    TempDir dir;
    const auto file = dir.path() / "logs" / "run.log";
    std::string error;
    ASSERT_TRUE(engine::Log::SetFile(file, error)) << error;
    {
        LogCapture capture;
        engine::Log::Info("Scene loaded: HOME (frame 3)");
        for (int i = 0; i < 25; ++i) engine::Log::Warning("Analytics event log: cannot append to x.jsonl");
        engine::Log::Warning("Audio: once");
        engine::Log::ReportRepeats();
        EXPECT_EQ(capture.Count("cannot append to x.jsonl"), 25);
    }
    ASSERT_TRUE(engine::Log::SetFile({}, error));
    engine::Log::Warning("after the file was closed");

    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 5u);
    const std::regex timed(R"(\[\d+\.\d{3}\] \[(info|warning)\] .+)");
    for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, timed)) << line;
    EXPECT_NE(lines[0].find("] [info] Scene loaded: HOME (frame 3)"), std::string::npos);
    EXPECT_NE(lines[1].find("] [warning] Analytics event log: cannot append to x.jsonl"), std::string::npos);
    EXPECT_NE(lines[2].find("] [warning] (10 times so far) Analytics event log: cannot append"), std::string::npos);
    EXPECT_NE(lines[3].find("] [warning] Audio: once"), std::string::npos);
    EXPECT_NE(lines[4].find("] [warning] (25 times in all) Analytics event log: cannot append"), std::string::npos);

    // The counts started again: the next time is told as a first time, and a second run appends.
    ASSERT_TRUE(engine::Log::SetFile(file, error));
    engine::Log::Warning("Analytics event log: cannot append to x.jsonl");
    ASSERT_TRUE(engine::Log::SetFile({}, error));
    engine::Log::ReportRepeats();
    EXPECT_EQ(Lines(file).size(), 6u);
}

TEST(Log, RefusesAFileItCannotOpen) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(engine::Log::SetFile(dir.path(), error)) << "a folder";
    EXPECT_NE(error.find("cannot append to"), std::string::npos);
}
