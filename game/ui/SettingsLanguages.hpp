#pragma once
#include <string>
#include <vector>

// The languages the settings dialog offers, and the one chosen (stored as "pref_language").
struct SettingsLanguage {
    std::string code;  // as --language takes it
    std::string name;  // as the settings show it, in its own language
};

std::vector<SettingsLanguage> SettingsLanguages();
// The code of the language in use.
std::string SettingsCurrentLanguage();
void SettingsChooseLanguage(const std::string& code);
