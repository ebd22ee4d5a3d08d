#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// What the stand-in analytics SDKs would have sent: one JSON line per event
// ({"sdk", "event", "params", "timeMs"}) appended to analytics.jsonl in the data folder, and the
// same line in the debug log. With the preference store in memory there is no data folder and
// only the debug log gets it. Safe to call from any thread.
class SdkEventLog {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    using Value = std::variant<int, double, std::string>;
    using Params = std::vector<std::pair<std::string, Value>>;

    static void Write(std::string_view sdk, std::string_view event, const Params& params = {});
    // The file the lines go to; empty while the preference store is in memory.
    static std::filesystem::path File();
};
