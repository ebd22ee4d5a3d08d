#include "game/ui/SettingsLanguages.hpp"

#include "engine/prefs/PreferenceStore.hpp"

namespace {
constexpr const char* PREF_LANGUAGE = "pref_language";
}

std::vector<SettingsLanguage> SettingsLanguages() { return {{"en", "English"}}; }

std::string SettingsCurrentLanguage() { return engine::Prefs::GetString(PREF_LANGUAGE, "en"); }

void SettingsChooseLanguage(const std::string& code) { engine::Prefs::SetString(PREF_LANGUAGE, code); }
