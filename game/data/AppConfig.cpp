/*
 * Holds the configuration in force in the static CONFIG and moves it to and from the preference
 * store as JSON. InitAppConfig loads the stored text at start, SaveNewConfig replaces both the one
 * in memory and the stored one, and GetExtData reads single pieces from whatever is in force.
 */
#include "game/data/AppConfig.hpp"

#include <exception>

#include "engine/core/Log.hpp"
#include "game/data/AntiCheatPref.hpp"
#include "game/data/JsonReader.hpp"
#include "game/data/JsonWriter.hpp"
#include "game/framework/AppUtils.hpp"

std::optional<AppConfig> AppConfig::CONFIG;

void AppConfig::InitAppConfig() {
    try {
        const std::string configPref = AntiCheatPref::GetString(PREF_APP_CONFIG, "");
        AppUtils::Log("InitAppConfig: configPref=" + configPref);
        // FromJson throws before the assignment happens, so unreadable text leaves CONFIG
        // untouched.
        CONFIG = configPref.empty() ? AppConfig() : FromJson(configPref);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("AppConfig: cannot read the stored configuration: ") + e.what());
    }
}

void AppConfig::SaveNewConfig(const AppConfig& appConfig) {
    // Memory is updated before the store, so the new configuration is in force even if writing it
    // fails.
    CONFIG = appConfig;
    const std::string json = CONFIG->ToJson();
    engine::Log::Info("AppConfig: SaveNewConfig: " + json);
    AntiCheatPref::SetString(PREF_APP_CONFIG, json);
}

std::optional<std::string> AppConfig::GetExtData(int index) {
    if (!CONFIG || !CONFIG->extData || CONFIG->extData->empty() || index < 0) return std::nullopt;
    const std::string& extData = *CONFIG->extData;
    std::size_t begin = 0;
    // Walks from separator to separator and counts pieces. For "a#b##c", index 1 gives "b", index
    // 2 an empty string, index 3 "c", and index 4 nothing, because the text ends first.
    for (int piece = 0;; ++piece) {
        const std::size_t end = extData.find('#', begin);
        if (piece == index)
            return extData.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (end == std::string::npos) return std::nullopt;
        begin = end + 1;
    }
}

void AppConfig::Reset() {
    CONFIG.reset();
}

std::string AppConfig::ToJson() const {
    JsonWriter writer;
    WriteFields(writer);
    return writer.Text();
}

AppConfig AppConfig::FromJson(std::string_view text) {
    AppConfig config;
    config.ReadFields(JsonReader(JsonReader::ParseObject(text)));
    return config;
}

// The names written here must match those in ReadFields, since a renamed member would be missing
// from configurations already stored and fall back to its default.
void AppConfig::WriteFields(JsonWriter& writer) const {
    writer.Write("newAdsVersion32", newAdsVersion32);
    writer.Write("newAdsVersion64", newAdsVersion64);
    writer.Write("ratioShowAds", ratioShowAds);
    writer.Write("extData", extData);
}

void AppConfig::ReadFields(const JsonReader& reader) {
    reader.Read("newAdsVersion32", newAdsVersion32);
    reader.Read("newAdsVersion64", newAdsVersion64);
    reader.Read("ratioShowAds", ratioShowAds);
    reader.Read("extData", extData);
}
