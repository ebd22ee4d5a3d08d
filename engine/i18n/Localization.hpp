#pragma once
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The language the game speaks. Texts are written in English in the code and the stored views;
// the other languages are gettext catalogues compiled from po/ into the locale folder
// (locale/<code>.mo, and locale/languages.json listing each shipped language by its own name).
// Every Text looks its English text up here when it is measured and drawn, so a change of
// language shows on every visible text in the next frame.
class Localization {
public:
    struct Language {
        std::string code;  // "en", "vi", "pt_BR"
        std::string name;  // in the language itself: "Tiếng Việt"
    };
    static constexpr std::string_view SOURCE_LANGUAGE = "en";

    // The shipped languages, English first.
    static const std::vector<Language>& Languages();
    static const std::string& Current();
    // Switches to a shipped language (a code Match understands). On an unknown code or an
    // unreadable catalogue logs one line, keeps the language it had and returns false.
    static bool SetLanguage(std::string_view code);
    // The translation of an English text in the current language; the text itself when the
    // catalogue has none (numbers, names, English).
    static std::string_view Translate(std::string_view msgid);
    // Counts the changes of language; a view that composes texts in code compares it.
    static std::uint64_t Generation();

    // The shipped language a locale name asks for ("pt_BR.UTF-8" -> "pt_BR", "es_MX" -> "es",
    // "C" -> "en"), or empty when none fits.
    static std::string Match(std::string_view locale);
    // The system's choice as gettext reads it: the first fitting entry of LANGUAGE (a list split
    // by ':'), else LC_ALL, LC_MESSAGES, LANG; English when none fits.
    static std::string FromEnvironment();

    // Where the catalogues are: the asset root's locale/, else the build tree's.
    static std::filesystem::path Folder();
    // Back to English with the list read again (tests, a change of asset root).
    static void Reset();
};

// The translation of an English text, marked for the extractor (xgettext --keyword=Tr).
std::string Tr(std::string_view msgid);
// Marks an English text for the extractor (xgettext --keyword=TrLater) that goes into a Text as
// it is: the Text translates it when drawn, so it follows a change of language at once.
constexpr const char* TrLater(const char* msgid) { return msgid; }
// Puts values in for {0}, {1}, ... of a translated pattern, so a translation can order them.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace engine
