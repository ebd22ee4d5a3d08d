/*
 * Passes the settings dialog's language calls on to the localization and LanguageSetting.
 */
#include "game/ui/SettingsLanguages.hpp"

#include "engine/i18n/Localization.hpp"
#include "game/ui/LanguageSetting.hpp"

std::vector<SettingsLanguage> SettingsLanguages() {
    std::vector<SettingsLanguage> out;
    for (const auto& language : engine::Localization::Languages()) out.push_back({language.code, language.name});
    return out;
}

std::string SettingsCurrentLanguage() { return engine::Localization::Current(); }

// Drops the result of Choose, so the caller is not told when a code was refused.
void SettingsChooseLanguage(const std::string& code) { LanguageSetting::Choose(code); }
