/*
 * Checks the table from platform language to country code: its size, a sample of its pairs, a row
 * for each enumerator up to Unknown, and the fallback for a value that has no row.
 */
#include <gtest/gtest.h>

#include "game/data/CountryUtils.hpp"

TEST(CountryUtils, MapsEveryLanguageOfThePlatformAsTheServerExpects) {
    EXPECT_EQ(CountryUtils::COUTRY_CODES.size(), 43u);
    const std::pair<SystemLanguage, const char*> cases[] = {
        {SystemLanguage::Vietnamese, "VN"}, {SystemLanguage::Czech, "HK"},
        {SystemLanguage::Bulgarian, "BJ"},  {SystemLanguage::Greek, "JR"},
        {SystemLanguage::Faroese, "FU"},    {SystemLanguage::SerboCroatian, "SP"},
        {SystemLanguage::Basque, "US"},     {SystemLanguage::Dutch, "BE"},
        {SystemLanguage::Afrikaans, "ZA"},  {SystemLanguage::Hebrew, "IL"},
        {SystemLanguage::Slovenian, "SI"},  {SystemLanguage::ChineseTraditional, "CN"},
        {SystemLanguage::Unknown, "US"},
    };
    for (const auto& [language, code] : cases) {
        EXPECT_EQ(CountryUtils::ToCountryCode(language), code) << static_cast<int>(language);
    }
    // Each number from 0 to Unknown must have its own row, so a language added before Unknown
    // without one fails here and names its number.
    for (int value = 0; value <= static_cast<int>(SystemLanguage::Unknown); ++value) {
        EXPECT_EQ(CountryUtils::COUTRY_CODES.count(static_cast<SystemLanguage>(value)), 1u) << value;
    }
}

TEST(CountryUtils, ALanguageOutsideTheMapGivesTheCodeOfUnknown) {
    EXPECT_EQ(CountryUtils::ToCountryCode(static_cast<SystemLanguage>(1000)), "US");
}
