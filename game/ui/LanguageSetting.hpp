#pragma once
#include <string>
#include <string_view>

// The player's language: chosen in the settings and kept in the preferences ("pref_language"),
// or given for one run on the command line, else the system's (LANGUAGE, LC_ALL, LANG).
class LanguageSetting {
public:
    static constexpr const char* PREF_LANGUAGE = "pref_language";

    // At start: `commandLine` (--language, this run only) wins over the stored choice, which wins
    // over the system's. A code that names no shipped language is logged and passed over.
    static void Apply(std::string_view commandLine);
    // The settings' choice: switches at once (every visible text shows it from the next frame)
    // and keeps it for the next runs. False, and nothing kept, on a code that is not shipped.
    static bool Choose(std::string_view code);
};
