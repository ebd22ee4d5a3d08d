/*
 * Tries the language sources in order until SetLanguage accepts one; Apply stores nothing, so a
 * run with a command-line language leaves the player's kept choice alone.
 */
#include "game/ui/LanguageSetting.hpp"

#include "engine/i18n/Localization.hpp"
#include "engine/prefs/PreferenceStore.hpp"

void LanguageSetting::Apply(std::string_view commandLine) {
    if (!commandLine.empty() && engine::Localization::SetLanguage(commandLine)) return;
    const std::string stored = engine::Prefs::GetString(PREF_LANGUAGE);
    if (!stored.empty() && engine::Localization::SetLanguage(stored)) return;
    engine::Localization::SetLanguage(engine::Localization::FromEnvironment());
}

bool LanguageSetting::Choose(std::string_view code) {
    if (!engine::Localization::SetLanguage(code)) return false;
    // Stores the code that the localization reports after the switch, not the argument.
    engine::Prefs::SetString(PREF_LANGUAGE, engine::Localization::Current());
    return true;
}
