#pragma once
#include <cstddef>
#include <string>

// Build settings of the install-attribution service. The developer key is a key: the one built
// in is a placeholder for development, and a build or a machine gives the real one through the
// environment variable below. The key is never written to a log or a file.
struct AttributionSettings {
    static constexpr const char* DEV_KEY_ENV = "BRICKLANDS_ATTRIBUTION_DEV_KEY";
    static constexpr const char* DEFAULT_DEV_KEY = "BRICKLANDS-DEV-KEY-000";
    static constexpr std::size_t DEV_KEY_LENGTH = 22;
    // The store package name, and the other platform's id (not published there yet).
    static constexpr const char* ANDROID_APP_ID = "com.bricklands.game";
    static constexpr const char* IOS_APP_ID = "id0000000000";

    // The environment's key when it is set and not empty, else the built-in one.
    static std::string DevKey();
};
