/*
 * Builds one JSON object per event, logs it as text and appends it to a file beside the preference
 * store. The text is complete before the lock is taken, so only finding the file and writing to it
 * are serialised between threads.
 */
#include "game/services/sdk/SdkEventLog.hpp"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/framework/AppUtils.hpp"

namespace {
std::mutex& WriteLock() {
    static std::mutex lock;
    return lock;
}
}  // namespace

std::filesystem::path SdkEventLog::File() {
    const std::filesystem::path& store = engine::Prefs::Store().file();
    if (store.empty()) return {};
    return store.parent_path() / FILE_NAME;
}

void SdkEventLog::Write(std::string_view sdk, std::string_view event, const Params& params) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [name, value] : params) {
        // Each value keeps its own type, so an int becomes a JSON number and a string is quoted. A
        // repeated name overwrites the earlier value.
        std::visit([&values, &name](const auto& v) { values[name] = v; }, value);
    }
    const nlohmann::ordered_json line = {
        {"sdk", sdk},
        {"event", event},
        {"params", values},
        {"timeMs", AppUtils::CurrentTimeMiliseconds()},
    };
    // Event names come from the game, but a bad byte must not stop the line from being written.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    AppUtils::Log("Analytics event: " + text);

    std::lock_guard lock(WriteLock());
    const std::filesystem::path file = File();
    if (file.empty()) return;
    // Binary mode keeps the line end a single newline character on Windows too. The stream closes
    // when the call returns, before the lock is released.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) out << text << '\n';
    if (!out) engine::Log::Warning("Analytics event log: cannot append to " + file.string());
}
