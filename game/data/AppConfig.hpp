#pragma once
#include <optional>
#include <string>

// The remote configuration of the run.
class AppConfig {
public:
    float ratioShowAds = 100.0f;
    std::optional<std::string> extData;

    static std::optional<AppConfig> CONFIG;
    static void InitAppConfig();
    static std::optional<std::string> GetExtData(int index);
};
