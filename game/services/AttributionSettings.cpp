/*
 * Picks the developer key, letting a non-empty environment value win over the built-in one.
 */
#include "game/services/AttributionSettings.hpp"

#include <cstdlib>

std::string AttributionSettings::DevKey() {
    const char* fromEnvironment = std::getenv(DEV_KEY_ENV);
    return fromEnvironment && *fromEnvironment ? std::string(fromEnvironment) : std::string(DEFAULT_DEV_KEY);
}
