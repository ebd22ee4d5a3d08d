/*
 * Checks the translation layer from raw catalogue bytes up to what a text object shows. The
 * catalogue tests build .mo images in memory with MoBytes and hand them straight to the reader, so
 * they touch no global state. The language tests go through the static Localization class, whose
 * current language outlives a test, and so use a fixture that resets it before and after. The
 * system language is tested by swapping real environment variables for the length of one case. The
 * last tests cover placeholder formatting and a text object that follows a language switch.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/i18n/Localization.hpp"
#include "engine/i18n/MoCatalogue.hpp"
#include "engine/ui/Text.hpp"
#include "support/LogCapture.hpp"

namespace {
// A .mo file as msgfmt lays it out: header, the two string tables, then the strings.
std::string MoBytes(const std::vector<std::pair<std::string, std::string>>& entries, bool bigEndian = false) {
    // Builds the image in two passes: string positions are worked out first, since the tables that
    // hold them come before the strings. The entries go out in the order given; nothing here sorts
    // them.
    std::string out;
    auto word = [&](std::uint32_t v) {
        // The same value gives mirrored bytes: 28 is written 1c 00 00 00 in little-endian and 00
        // 00 00 1c in big-endian. Every header and table word goes through here, the leading magic
        // number included, so a reader can tell the order from the first four bytes.
        for (int i = 0; i < 4; ++i) out += static_cast<char>(bigEndian ? (v >> (24 - 8 * i)) & 0xff : (v >> (8 * i)) & 0xff);
    };
    const auto n = static_cast<std::uint32_t>(entries.size());
    // The header is seven 4-byte words, hence 28, and each table row is a length and an offset, 8
    // bytes. For one entry the originals start at 28, the translations at 36 and the strings at
    // 44.
    const std::uint32_t originals = 28, translations = originals + 8 * n;
    std::uint32_t offset = translations + 8 * n;
    std::string strings;
    std::vector<std::uint32_t> ids, strs;
    for (const auto& [id, str] : entries) {
        ids.push_back(offset + static_cast<std::uint32_t>(strings.size()));
        // The closing NUL is stored but left out of the length, which comes from size() below. A
        // NUL inside an entry, as between plural forms, does count.
        strings += id + '\0';
    }
    for (const auto& [id, str] : entries) {
        strs.push_back(offset + static_cast<std::uint32_t>(strings.size()));
        strings += str + '\0';
    }
    // The second word is the revision, 0 here. The last two describe the optional hash table,
    // which is left out.
    for (std::uint32_t v : {0x950412deu, 0u, n, originals, translations, 0u, 0u}) word(v);
    for (std::uint32_t i = 0; i < n; ++i) word(static_cast<std::uint32_t>(entries[i].first.size())), word(ids[i]);
    for (std::uint32_t i = 0; i < n; ++i) word(static_cast<std::uint32_t>(entries[i].second.size())), word(strs[i]);
    return out + strings;
}

// The language is process-wide state. Resetting on both sides keeps a language set by an earlier
// test out of this one, and this one's out of later tests that don't use the fixture.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Localization::Reset(); }
    void TearDown() override { engine::Localization::Reset(); }
};

TEST(MoCatalogueTest, ReadsEitherByteOrderWithHeaderAndPlurals) {
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        engine::MoCatalogue mo;
        // The entry with an empty id is the header, whose translation holds "Name: value" lines.
        // The plural entry is joined with std::string because a plain literal would end at its
        // embedded NUL.
        ASSERT_TRUE(mo.LoadBytes(MoBytes({{"", "Language: vi\nContent-Type: text/plain; charset=UTF-8\n"},
                                          {"PAUSED", "TẠM DỪNG"},
                                          {std::string("coin") + '\0' + "coins", std::string("xu") + '\0' + "xu nhiều"},
                                          {"UNTRANSLATED", ""}},
                                         bigEndian),
                                 "test.mo"));
        EXPECT_EQ(mo.HeaderField("Language"), "vi");
        ASSERT_NE(mo.Find("PAUSED"), nullptr);
        EXPECT_EQ(*mo.Find("PAUSED"), "TẠM DỪNG");
        ASSERT_NE(mo.Find("coin"), nullptr);
        // A plural entry is found by its singular alone and gives only the first form, not the
        // whole "xu", NUL, "xu nhiều" string.
        EXPECT_EQ(*mo.Find("coin"), "xu");
        EXPECT_EQ(mo.Find("UNTRANSLATED"), nullptr) << "an empty translation falls back to English";
        // "PAUSE" is the start of a stored id, so this fails if ids are compared by prefix.
        EXPECT_EQ(mo.Find("PAUSE"), nullptr);
    }
}

TEST(MoCatalogueTest, DamagedFilesAreRefusedWithALogLine) {
    // With one entry the id is at 44 and the translation at 48. "SÍ" is 3 bytes in UTF-8 plus a
    // NUL, which makes 52 bytes in all; the damaged copies below rely on this layout and on
    // little-endian words.
    const std::string good = MoBytes({{"YES", "SÍ"}});
    std::string farString = good;
    // Byte 40 is the low byte of the translation's offset, after its 4-byte length at 36. The
    // offset goes from 48 to 127 in a 52-byte file.
    farString[28 + 8 + 4] = '\x7f';  // the first translation's offset points past the end
    std::string badRevision = good;
    // The revision word takes bytes 4 to 7 and its upper half is the major number, so setting byte
    // 6 turns revision 0.0 into 1.0.
    badRevision[6] = 1;
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not a catalogue", "hello world, this is text and not a catalogue"},
        {"cut in the header", good.substr(0, 10)},
        {"cut in the strings", good.substr(0, good.size() - 3)},
        {"string out of the file", farString},
        {"unknown major revision", badRevision},
    };
    // The log and the catalogue are new for each case, so a message from an earlier case can't
    // satisfy a later one. The size check makes sure a refused file leaves no entries behind.
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        LogCapture log;
        engine::MoCatalogue mo;
        EXPECT_FALSE(mo.LoadBytes(bytes, "broken.mo"));
        EXPECT_EQ(mo.size(), 0u);
        EXPECT_TRUE(log.Contains("broken.mo"));
    }
}

TEST_F(LocalizationTest, EveryShippedLanguageIsListedByItsOwnNameAndTranslates) {
    // Compared index by index, so the order of the list is part of what is checked, and a new
    // language needs a row here.
    const std::vector<engine::Localization::Language> expected = {
        {"en", "English"}, {"es", "Español"}, {"pt_BR", "Português (Brasil)"}, {"vi", "Tiếng Việt"}};
    const auto& languages = engine::Localization::Languages();
    ASSERT_EQ(languages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(languages[i].code, expected[i].code);
        EXPECT_EQ(languages[i].name, expected[i].name);
    }
    // The msgid is the lookup key, so it has to be spelt exactly as the game has it, odd grammar
    // included. Text with no translation comes back unchanged, as "12,340" does.
    const struct {
        const char* code;
        const char* msgid;
        const char* shown;
    } cases[] = {
        {"vi", "PAUSED", "TẠM DỪNG"},
        {"vi", "Are you sure want to quit game?", "Bạn có chắc muốn thoát trò chơi?"},
        {"es", "YES", "SÍ"},
        {"es", "ENJOYING BRICKLANDS?", "¿TE GUSTA BRICKLANDS?"},
        {"pt_BR", "NO", "NÃO"},
        {"pt_BR", "LEADERBOARD", "CLASSIFICAÇÃO"},
        {"en", "PAUSED", "PAUSED"},
        {"vi", "12,340", "12,340"},  // numbers are shown as they are
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.msgid);
        ASSERT_TRUE(engine::Localization::SetLanguage(c.code));
        EXPECT_EQ(engine::Localization::Current(), c.code);
        EXPECT_EQ(engine::Localization::Translate(c.msgid), c.shown);
    }
}

TEST_F(LocalizationTest, AnUnknownLanguageKeepsTheCurrentOne) {
    ASSERT_TRUE(engine::Localization::SetLanguage("es"));
    // Taken after the switch to Spanish, so that only the refused switches below could change it.
    const auto generation = engine::Localization::Generation();
    LogCapture log;
    EXPECT_FALSE(engine::Localization::SetLanguage("fr"));
    EXPECT_FALSE(engine::Localization::SetLanguage("../../etc/passwd"));
    EXPECT_EQ(engine::Localization::Current(), "es");
    EXPECT_EQ(engine::Localization::Generation(), generation);
    EXPECT_EQ(engine::Localization::Translate("SHOP"), "TIENDA");
    EXPECT_TRUE(log.Contains("no language fr"));
}

TEST_F(LocalizationTest, LocaleNamesMatchTheShippedLanguages) {
    // A locale matches by its full name first, without encoding or modifier, then by language:
    // "pt_PT" has no catalogue of its own and gives "pt_BR". "C" and "POSIX" count as English,
    // while an unshipped language gives an empty code rather than English.
    const std::pair<const char*, const char*> cases[] = {
        {"vi", "vi"},       {"vi_VN.UTF-8", "vi"}, {"pt_BR.UTF-8", "pt_BR"}, {"pt_PT", "pt_BR"}, {"pt", "pt_BR"},
        {"es_MX.utf8", "es"}, {"es_ES@euro", "es"}, {"en_GB.UTF-8", "en"},  {"C", "en"},        {"POSIX", "en"},
        {"C.UTF-8", "en"},  {"fr_FR.UTF-8", ""},   {"", ""},
    };
    for (const auto& [locale, code] : cases) EXPECT_EQ(engine::Localization::Match(locale), code) << locale;
}

// Sets the locale variables of one case and puts the old ones back.
class LocaleEnvironment {
public:
    LocaleEnvironment(const char* language, const char* all, const char* lang) {
        // All four variables are cleared, even those a case doesn't set. A LC_MESSAGES left over
        // from the machine would otherwise outrank the LANG under test.
        for (const char* name : NAMES) {
            const char* old = std::getenv(name);
            // The value is copied because the pointer from getenv may not survive the unsetenv
            // that follows. nullopt records a variable that was not set at all.
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(name);
        }
        if (language) setenv("LANGUAGE", language, 1);
        if (all) setenv("LC_ALL", all, 1);
        if (lang) setenv("LANG", lang, 1);
    }
    ~LocaleEnvironment() {
        // A variable that was unset before is removed again rather than set to an empty string.
        for (const auto& [name, value] : saved_) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

private:
    static constexpr const char* NAMES[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(LocalizationTest, TheSystemLanguageIsReadAsGettextReadsIt) {
    const struct {
        const char* language;
        const char* all;
        const char* lang;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "vi_VN.UTF-8", "vi"},
        {nullptr, "es_ES.UTF-8", "vi_VN.UTF-8", "es"},             // LC_ALL over LANG
        {"fr:pt_BR:vi", nullptr, "es_ES.UTF-8", "pt_BR"},           // the first shipped one of LANGUAGE
        {"fr:de", "vi_VN.UTF-8", nullptr, "vi"},                    // none of LANGUAGE is shipped
        {nullptr, "de_DE.UTF-8", "vi_VN.UTF-8", "en"},              // LC_ALL decides, and has no catalogue
    };
    for (const auto& c : cases) {
        // It has to be a named variable: a temporary would put the old values back before
        // FromEnvironment runs. It is destroyed at the end of each pass, so each case starts from
        // the machine's own settings.
        LocaleEnvironment environment(c.language, c.all, c.lang);
        EXPECT_EQ(engine::Localization::FromEnvironment(), c.expected)
            << (c.language ? c.language : "-") << " " << (c.all ? c.all : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(FormatTest, ValuesGoWhereTheTranslationPutsThem) {
    EXPECT_EQ(engine::Format("You get {0} coins", {"50"}), "You get 50 coins");
    EXPECT_EQ(engine::Format("{1} de {0}", {"a", "b"}), "b de a");
    // Three kinds of unusable place: an index past the single value, a name instead of a number,
    // and a brace that is never closed.
    EXPECT_EQ(engine::Format("{3} {x} {", {"a"}), "{3} {x} {") << "unknown places are kept as written";
}
}  // namespace

namespace {
TEST_F(LocalizationTest, ATextShowsTheCurrentLanguageWithoutBeingSetAgain) {
    engine::Text title;
    title.text = "PAUSED";
    engine::Text typed;
    typed.text = "PAUSED";
    typed.translate = false;
    EXPECT_EQ(title.Shown(), "PAUSED");
    ASSERT_TRUE(engine::Localization::SetLanguage("vi"));
    EXPECT_EQ(title.Shown(), "TẠM DỪNG");
    EXPECT_EQ(typed.Shown(), "PAUSED") << "what the player typed is never looked up";
    ASSERT_TRUE(engine::Localization::SetLanguage("pt_BR"));
    // The second switch shows that each lookup starts from the stored "PAUSED". Had the Vietnamese
    // text replaced it, no Portuguese translation would be found.
    EXPECT_EQ(title.Shown(), "PAUSADO");
}
}  // namespace
