#pragma once
#include <map>
#include <string>

#include "game/data/SystemLanguage.hpp"

// Maps the device's system language to the two-letter country code of the leaderboard protocol.
class CountryUtils {
public:
    // One entry per system language. The codes are the ones the server already keeps, so a few
    // are not the language's country ("BJ" for Bulgarian, "HK" for Czech, "JR" for Greek).
    static const std::map<SystemLanguage, std::string> COUTRY_CODES;

    // The code of the language, or the code of Unknown ("US") for a value outside the map.
    static std::string ToCountryCode(SystemLanguage language);
};
