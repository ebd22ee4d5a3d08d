#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class JsonReader;
class JsonWriter;

// The remote configuration the game server hands over when the session opens. The last one
// received is stored and read at the next start, before the ads are set up.
class AppConfig {
public:
    static constexpr const char* PREF_APP_CONFIG = "pref_app_config";

    // Carried and stored; the client does not use them.
    std::int32_t newAdsVersion32 = 0;
    std::int32_t newAdsVersion64 = 0;
    // Percentage of runs that use the mediation SDK; 100 from the server also switches the ad
    // network's ads off for the rest of the run.
    float ratioShowAds = 100.0f;
    // Ad network overrides separated by "#": application id, interstitial unit, rewarded unit.
    std::optional<std::string> extData;

    // The configuration in force: none until InitAppConfig has run, and after a failed read.
    static std::optional<AppConfig> CONFIG;

    // Reads the stored configuration (defaults when there is none); a stored value that cannot be
    // read is logged and leaves CONFIG as it was.
    static void InitAppConfig();
    // Makes the configuration the one in force and stores it.
    static void SaveNewConfig(const AppConfig& appConfig);
    // Piece `index` of extData split at every "#"; nothing without a configuration or piece.
    static std::optional<std::string> GetExtData(int index);
    // No configuration, as at the start of the process (tests).
    static void Reset();

    // {"newAdsVersion32":0,"newAdsVersion64":0,"ratioShowAds":100.0,"extData":null}
    std::string ToJson() const;
    // Members missing from the text keep their defaults; throws JsonReadError.
    static AppConfig FromJson(std::string_view text);

    void WriteFields(JsonWriter& writer) const;
    void ReadFields(const JsonReader& reader);
};
