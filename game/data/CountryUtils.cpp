/*
 * Turns a system language into a country code by looking it up in one constant table. The entry
 * for Unknown doubles as the answer for values the table does not hold.
 */
#include "game/data/CountryUtils.hpp"

// Several languages share a code, so a code cannot be turned back into a language: the three
// Chinese entries give "CN", Catalan and Spanish both give "ES", and Basque, English and Unknown
// give "US". The Unknown entry must stay, because ToCountryCode falls back on it.
const std::map<SystemLanguage, std::string> CountryUtils::COUTRY_CODES = {
    {SystemLanguage::Afrikaans, "ZA"},     {SystemLanguage::Arabic, "SA"},
    {SystemLanguage::Basque, "US"},        {SystemLanguage::Belarusian, "BY"},
    {SystemLanguage::Bulgarian, "BJ"},     {SystemLanguage::Catalan, "ES"},
    {SystemLanguage::Chinese, "CN"},       {SystemLanguage::Czech, "HK"},
    {SystemLanguage::Danish, "DK"},        {SystemLanguage::Dutch, "BE"},
    {SystemLanguage::English, "US"},       {SystemLanguage::Estonian, "EE"},
    {SystemLanguage::Faroese, "FU"},       {SystemLanguage::Finnish, "FI"},
    {SystemLanguage::French, "FR"},        {SystemLanguage::German, "DE"},
    {SystemLanguage::Greek, "JR"},         {SystemLanguage::Hebrew, "IL"},
    {SystemLanguage::Hungarian, "HU"},     {SystemLanguage::Icelandic, "IS"},
    {SystemLanguage::Indonesian, "ID"},    {SystemLanguage::Italian, "IT"},
    {SystemLanguage::Japanese, "JP"},      {SystemLanguage::Korean, "KR"},
    {SystemLanguage::Latvian, "LV"},       {SystemLanguage::Lithuanian, "LT"},
    {SystemLanguage::Norwegian, "NO"},     {SystemLanguage::Polish, "PL"},
    {SystemLanguage::Portuguese, "PT"},    {SystemLanguage::Romanian, "RO"},
    {SystemLanguage::Russian, "RU"},       {SystemLanguage::SerboCroatian, "SP"},
    {SystemLanguage::Slovak, "SK"},        {SystemLanguage::Slovenian, "SI"},
    {SystemLanguage::Spanish, "ES"},       {SystemLanguage::Swedish, "SE"},
    {SystemLanguage::Thai, "TH"},          {SystemLanguage::Turkish, "TR"},
    {SystemLanguage::Ukrainian, "UA"},     {SystemLanguage::Vietnamese, "VN"},
    {SystemLanguage::ChineseSimplified, "CN"}, {SystemLanguage::ChineseTraditional, "CN"},
    {SystemLanguage::Unknown, "US"},
};

std::string CountryUtils::ToCountryCode(SystemLanguage language) {
    const auto found = COUTRY_CODES.find(language);
    // find leaves a missing language to be handled here, so a number cast to SystemLanguage that
    // has no entry gives "US". The at call would throw std::out_of_range if the Unknown entry were
    // removed.
    return found == COUTRY_CODES.end() ? COUTRY_CODES.at(SystemLanguage::Unknown) : found->second;
}
