/*
 * Chooses the interface language and looks up its texts. One shared state holds the list of
 * languages, read from languages.json on first use, and the catalogue of the current one.
 * Requested codes and environment locales both go through Match, so a regional variant can fall
 * back to a relative. The source language has no catalogue: its lookups miss and return the
 * message itself.
 */
#include "engine/i18n/Localization.hpp"

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/i18n/MoCatalogue.hpp"

namespace engine {
namespace {
struct State {
    std::vector<Localization::Language> languages;
    bool listed = false;
    std::string current{Localization::SOURCE_LANGUAGE};
    MoCatalogue catalogue;
    // Grows with each language change and reset, so a holder of translated text can compare it to
    // see whether the text is stale.
    std::uint64_t generation = 0;
};

State& S() {
    static State state;
    return state;
}

void ReadList(State& s) {
    s.listed = true;
    // The source language comes first even when the file is missing or malformed, so the list is
    // never empty after this.
    s.languages = {{std::string(Localization::SOURCE_LANGUAGE), "English"}};
    const std::filesystem::path file = Localization::Folder() / "languages.json";
    auto text = Resources::ReadText(file);
    if (!text) return;
    // Parsing without exceptions: bad input gives a discarded value, tested below.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        Log::Error("Localization: " + file.string() + " is not a list of languages");
        return;
    }
    for (const auto& entry : doc) {
        if (!entry.is_object() || !entry.contains("code") || !entry["code"].is_string()) continue;
        const std::string code = entry["code"].get<std::string>();
        if (code == Localization::SOURCE_LANGUAGE) continue;
        s.languages.push_back({code, entry.value("name", code)});
    }
}

// "pt_BR.UTF-8@euro" -> "pt_BR".
std::string_view Bare(std::string_view locale) {
    // A missing mark gives npos, the largest value, so the minimum picks whichever mark comes
    // first, or the whole string.
    return locale.substr(0, std::min(locale.find('.'), locale.find('@')));
}
}  // namespace

const std::vector<Localization::Language>& Localization::Languages() {
    State& s = S();
    if (!s.listed) ReadList(s);
    return s.languages;
}

const std::string& Localization::Current() { return S().current; }

std::uint64_t Localization::Generation() { return S().generation; }

std::filesystem::path Localization::Folder() {
    std::error_code ec;
    const std::filesystem::path shipped = Resources::File("locale");
    if (std::filesystem::is_directory(shipped, ec)) return shipped;
#ifdef BRICKLANDS_BUILD_LOCALE
    return BRICKLANDS_BUILD_LOCALE;
#else
    return shipped;
#endif
}

// An exact code wins over the first entry of the same family: with "en" and "pt_BR" listed,
// "pt_PT" gives "pt_BR". Empty means no match.
std::string Localization::Match(std::string_view locale) {
    const std::string_view bare = Bare(locale);
    if (bare.empty()) return {};
    if (bare == "C" || bare == "POSIX") return std::string(SOURCE_LANGUAGE);
    const std::string_view family = bare.substr(0, bare.find('_'));
    std::string sameFamily;
    for (const Language& language : Languages()) {
        if (language.code == bare) return language.code;
        if (sameFamily.empty() && std::string_view(language.code).substr(0, language.code.find('_')) == family) sameFamily = language.code;
    }
    return sameFamily;
}

std::string Localization::FromEnvironment() {
    if (const char* list = std::getenv("LANGUAGE")) {
        const std::string_view all = list;
        // Entries are tried in order of preference. An empty one, as in "de::fr", matches nothing
        // and is passed over.
        for (size_t start = 0; start <= all.size();) {
            const size_t end = std::min(all.find(':', start), all.size());
            if (std::string match = Match(all.substr(start, end - start)); !match.empty()) return match;
            start = end + 1;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        // The first variable that is set decides, as the C library's own lookup does.
        std::string match = Match(value);
        return match.empty() ? std::string(SOURCE_LANGUAGE) : match;
    }
    return std::string(SOURCE_LANGUAGE);
}

bool Localization::SetLanguage(std::string_view code) {
    State& s = S();
    const std::string match = Match(code);
    if (match.empty()) {
        Log::Warning("Localization: no language " + std::string(code) + ", keeping " + s.current);
        return false;
    }
    if (match == s.current) return true;
    // Loaded into a local first, so a failure leaves the current language and its texts untouched.
    MoCatalogue catalogue;
    if (match != SOURCE_LANGUAGE && !catalogue.LoadFile(Folder() / (match + ".mo"))) {
        Log::Warning("Localization: no catalogue for " + match + ", keeping " + s.current);
        return false;
    }
    s.catalogue = std::move(catalogue);
    s.current = match;
    ++s.generation;
    Log::Info("Localization: language " + match);
    return true;
}

// The view points into the catalogue or at the caller's own text, so it must not be kept across a
// language change or beyond the life of msgid.
std::string_view Localization::Translate(std::string_view msgid) {
    const std::string* found = S().catalogue.Find(msgid);
    return found ? std::string_view(*found) : msgid;
}

void Localization::Reset() {
    State& s = S();
    s.languages.clear();
    s.listed = false;
    s.catalogue = MoCatalogue{};
    s.current = std::string(SOURCE_LANGUAGE);
    // Counted on, not set back to zero, so that no earlier number comes up again.
    ++s.generation;
}

std::string Tr(std::string_view msgid) { return std::string(Localization::Translate(msgid)); }

// Replaces {0} to {9}: "{1} of {0}" with "9" and "3" gives "3 of 9". A placeholder without a value
// stays as written, and inserted values are not searched for placeholders.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' && pattern[i + 1] <= '9') {
            const size_t index = static_cast<size_t>(pattern[i + 1] - '0');
            if (index < values.size()) {
                out += *(values.begin() + index);
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace engine
