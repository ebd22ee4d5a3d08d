/*
 * The cipher behind AntiCheatPref is checked against fixed answers, against the openssl tool and
 * against its own inverse, and then its use in the preference store is checked. A text is padded
 * to blocks of 8 bytes, enciphered and written as Base64; deciphering undoes this and throws
 * CipherError on text it cannot accept. In the store, a string is kept plain under its own key and
 * enciphered under the same key with "anticheat_" in front, and reading prefers the enciphered
 * copy. One test starts the real game as a separate process on prepared data and judges it by its
 * log.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/PreferenceStore.hpp"
#include "game/data/AntiCheatPref.hpp"
#include "support/FreshPlayerData.hpp"
#include "support/LogCapture.hpp"

namespace {
// The default pass phrase of the build; the known answers below were made with
// `openssl enc -des-ede -K <MD5 of the phrase in hex> -nosalt -a -A`.
constexpr const char* DEFAULT_PASS_PHRASE = "k7Qm2Zp9Xw4Rt1Vb";

struct KnownAnswer {
    std::string plain;
    std::string cipher;
};

// The lengths follow from the padding and Base64: "a" fills one block of 8 bytes, which is 12
// characters, and "12345678" needs 16 bytes, which is 24. The text with accents and an emoji shows
// that the UTF-8 bytes are enciphered, not characters.
const KnownAnswer KNOWN_ANSWERS[] = {
    {"a", "kgjY7tRgIK0="},
    // A whole block gains a whole block of padding.
    {"12345678", "gsU82OoRXpvqOIzYklW4TA=="},
    {"Hello, Bricklands!", "/UPOPD9enkhLHGWLzWL/HnLNMTIGU1Xs"},
    {"Grüße, 世界 🧱", "SBHzUgusYLxs/jnWRIctW3PwGVPWTiqK"},
    {R"({"playerId":null,"name":null,"coin":120,"buyPower":1,"buyBullet":0,"buyShowHiddenBlock":2,)"
     R"("numKilledEnemy":15,"numBreakedBrick":31,"numCollectedCoin":240})",
     "R/LJFx97DourpKMpgSiNWclvUUL7FRvG1y+O7Sq8yRPj1tAUb/J7TsDUbG/"
     "f1rPIekme36yn5hNKzupcd9qqjE3ALPB3cx7waDiZhilqFHHa"
     "KIcUbq/"
     "mGhCVblYGQJJVHqIVYlKEEL+Cw1PqJacybMjqkubjZyQs1uTlUMj8MAFq52nUFb7JwmbAACG8wEBNxlkmuSQlNDjfMktsOF1OUg=="},
};

// Runs a shell command and returns its standard output without trailing line ends and spaces. The
// exit status is dropped, so a command that could not start and one that printed nothing both give
// an empty string. Error output is included only if the command redirects it.
std::string RunCommand(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
    return output;
}
}  // namespace

TEST(AntiCheatPrefCipher, MatchesKnownAnswersOfTheDefaultPassPhrase) {
    // The answers hold for one pass phrase only, and a build may be made with another.
    if (AntiCheatPref::key != DEFAULT_PASS_PHRASE) GTEST_SKIP() << "built with another pass phrase";
    for (const auto& known : KNOWN_ANSWERS) {
        EXPECT_EQ(AntiCheatPref::Encrypt(known.plain), known.cipher) << known.plain;
        EXPECT_EQ(AntiCheatPref::Decrypt(known.cipher), known.plain) << known.plain;
    }
}

namespace {
// The openssl tool's cipher text of `plain` under `phrase`, made in `dir`; empty when it fails.
std::string OpensslEncrypt(const std::filesystem::path& dir, const std::string& phrase, const std::string& plain) {
    // Writes a file and returns its path for the command line. The temporary stream closes at the
    // end of its statement, so the content is on disk before openssl reads it.
    const auto write = [&](const std::string& name, const std::string& content) {
        std::ofstream(dir / name, std::ios::binary) << content;
        return (dir / name).string();
    };
    // With -r the digest comes first on the line, before the file name, so the first field is the
    // key in hex.
    const std::string keyHex = RunCommand("openssl md5 -r '" + write("phrase", phrase) + "' | cut -d' ' -f1");
    // An MD5 digest is 16 bytes, 32 hex digits. Any other length means the tool failed.
    if (keyHex.size() != 32) return {};
    // The -A option keeps the Base64 on one line. Without it openssl would wrap a long text, and
    // the result could not be compared directly with Encrypt's.
    return RunCommand("openssl enc -des-ede -K " + keyHex + " -nosalt -a -A -in '" + write("plain", plain) + "'");
}
}  // namespace

TEST(AntiCheatPrefCipher, AgreesWithTheOpensslToolForTheBuiltPassPhrase) {
    if (RunCommand("command -v openssl").empty()) GTEST_SKIP() << "no openssl tool";
    TempDir dir;
    // One byte, a few multibyte characters, and 1000 bytes, which fill 125 blocks and so gain
    // another block of padding.
    for (const std::string& plain : {std::string("x"), std::string("Grüße 🧱"), std::string(1000, 'q')}) {
        const std::string expected = OpensslEncrypt(dir.path(), AntiCheatPref::key, plain);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(AntiCheatPref::Encrypt(plain), expected) << plain.substr(0, 20);
    }
}

// An installation sets its own pass phrase in the environment; the game never writes it out, and
// a value that is not a pass phrase is refused with a log line and the default kept.
TEST(AntiCheatPrefSetting, TheGameTakesAnInstallationsOwnPassPhraseFromTheEnvironment) {
    if (RunCommand("command -v openssl").empty()) GTEST_SKIP() << "no openssl tool";
    if (AntiCheatPref::key != DEFAULT_PASS_PHRASE) GTEST_SKIP() << "built with another pass phrase";
    constexpr const char* OWN = "Own-Phrase_2024!";
    constexpr const char* NOT_A_PHRASE = "TooShortPhrase";
    const std::string record =
        R"({"playerId":null,"name":null,"coin":4321,"buyPower":0,"buyBullet":0,"buyShowHiddenBlock":0,)"
        R"("numKilledEnemy":0,"numBreakedBrick":0,"numCollectedCoin":0})";
    TempDir work;
    // The record under the installation's phrase comes from openssl, because this process
    // enciphers with the phrase it was built with.
    const std::string underOwn = OpensslEncrypt(work.path(), OWN, record);
    ASSERT_FALSE(underOwn.empty());
    struct Case {
        const char* setting;  // nullptr: not set
        bool storedUnderOwn;  // the record was enciphered under OWN, else under the default
        bool deciphers;
        const char* refusal;
    };
    const char* refused = "BRICKLANDS_PASS_PHRASE is not 16 printable ASCII characters";
    // The stored copy must be readable exactly when the phrase in force is the one it was made
    // with. The refused setting is tried on both records: the default one still deciphers, which
    // shows that the default stayed in force, and the other does not.
    for (const Case& c : {Case{OWN, true, true, nullptr}, Case{nullptr, true, false, nullptr},
                          Case{nullptr, false, true, nullptr}, Case{NOT_A_PHRASE, false, true, refused},
                          Case{NOT_A_PHRASE, true, false, refused}}) {
        SCOPED_TRACE(std::string(c.setting ? c.setting : "(not set)") + (c.storedUnderOwn ? ", own" : ", default"));
        TempDir data;
        engine::Prefs::Open(data.path());
        engine::Prefs::SetString("pref_me", record);
        engine::Prefs::SetString("anticheat_pref_me", c.storedUnderOwn ? underOwn : AntiCheatPref::Encrypt(record));
        // The store is closed before the game starts, since the other process opens the same
        // directory.
        engine::Prefs::Close();
        // An assignment in front of a shell command holds for that command alone, so a setting
        // does not leak into the next case.
        const std::string environment = c.setting ? std::string("BRICKLANDS_PASS_PHRASE='") + c.setting + "' " : "";
        const std::string output = RunCommand(environment + BRICKLANDS_BINARY +
                                              " --headless --frames 30 --scene HOME --log-level debug --data-dir '" +
                                              data.path().string() + "' 2>&1");
        // Most checks below are that something is absent from the output, which a game that never
        // started would also satisfy. This line shows that it ran.
        EXPECT_NE(output.find("Scene loaded: HOME"), std::string::npos) << output;
        EXPECT_EQ(output.find("cannot decipher the stored copy of pref_me") == std::string::npos, c.deciphers)
            << output;
        // Where no refusal is expected, the search is for the part of the message that any such
        // refusal would contain.
        EXPECT_EQ(output.find(c.refusal ? c.refusal : "is not 16 printable") != std::string::npos, c.refusal != nullptr)
            << output;
        EXPECT_EQ(output.find(OWN), std::string::npos) << "the pass phrase is never logged";
        EXPECT_EQ(output.find(NOT_A_PHRASE), std::string::npos) << "nor what was refused";
        EXPECT_EQ(output.find(DEFAULT_PASS_PHRASE), std::string::npos);
    }
}

TEST(AntiCheatPrefCipher, RoundTripsAnyBytesAndLeavesTheEmptyTextAlone) {
    std::string allBytes;
    for (int b = 0; b < 256; ++b) allBytes.push_back(static_cast<char>(b));
    // 7 bytes take one byte of padding and 8 bytes take a whole block. The 256 byte values include
    // zero and sequences that are not UTF-8, so the text has to be handled by length and as raw
    // bytes.
    for (const std::string& plain : {std::string("1234567"), std::string("12345678"), std::string("Ω"),
                                     allBytes, std::string(100000, '#')}) {
        const std::string cipher = AntiCheatPref::Encrypt(plain);
        EXPECT_NE(cipher, plain);
        EXPECT_EQ(AntiCheatPref::Encrypt(plain), cipher) << "the same text gives the same cipher text";
        EXPECT_EQ(AntiCheatPref::Decrypt(cipher), plain);
    }
    EXPECT_EQ(AntiCheatPref::Encrypt(""), "");
    // Empty cipher text is neither an error nor an empty text: it yields no value. A stored empty
    // string therefore reads as the caller's default.
    EXPECT_EQ(AntiCheatPref::Decrypt(""), std::nullopt);
}

// A stored copy wrapped into lines, as openssl and some editors write Base64, is the same copy.
TEST(AntiCheatPrefCipher, ReadsCipherTextWrappedIntoLines) {
    const std::string plain = R"({"coins": 1250, "name": "a player whose record is long enough to wrap"})";
    const std::string cipher = AntiCheatPref::Encrypt(plain);
    ASSERT_GT(cipher.size(), 64u);
    std::string wrapped;
    // 64 characters is the line length openssl uses. This cipher text has 96 characters: 71 bytes
    // are padded to 72, and each 3 bytes become 4 characters. It wraps into lines of 64 and 32.
    for (size_t at = 0; at < cipher.size(); at += 64) wrapped += cipher.substr(at, 64) + "\n";
    EXPECT_EQ(AntiCheatPref::Decrypt(wrapped), plain);
    // The break falls after 10 characters, inside a group of four, so white space has to be
    // dropped before the groups are formed.
    EXPECT_EQ(AntiCheatPref::Decrypt(cipher.substr(0, 10) + "\r\n \t" + cipher.substr(10)), plain);
}

TEST(AntiCheatPrefCipher, RefusesDamagedCipherText) {
    const std::string good = AntiCheatPref::Encrypt("Hello, Bricklands!");
    std::string flipped = good;
    // The 18 bytes of the text are padded to 24, which is 32 characters with no equals sign at the
    // end. The fifth from the end belongs to byte 20, inside the last block of bytes 16 to 23. The
    // replacement always differs from the letter that was there.
    flipped[good.size() - 5] = flipped[good.size() - 5] == 'A' ? 'B' : 'A';  // last block: padding breaks
    // Each entry breaks one rule. Spaces are skipped when reading, so the entry whose first
    // character became a space is left with 31 characters, which is not a multiple of 4.
    const std::string damaged[] = {
        "not base64!",
        good.substr(0, good.size() - 1),  // length not a multiple of 4
        "QUJD",                           // three bytes: not a whole block
        "A===",                           // too much padding
        "AA=A",                           // padding inside
        good + "AAAA",                    // a trailing partial block
        flipped,
        "/////////////w==",  // ten bytes
        " " + good.substr(1),
        good + "-",  // OpenSSL's own end mark
        good.substr(0, 8) + "=" + good.substr(9),
    };
    for (const auto& text : damaged) {
        EXPECT_THROW(AntiCheatPref::Decrypt(text), AntiCheatPref::CipherError) << text;
    }
}

class AntiCheatPrefStore : public FreshPlayerData {};

TEST_F(AntiCheatPrefStore, KeepsAPlainAndAnEncipheredCopyAndReadsTheEnciphered) {
    AntiCheatPref::SetString("pref_me", "v");
    EXPECT_EQ(engine::Prefs::GetString("pref_me"), "v");
    EXPECT_EQ(engine::Prefs::GetString("anticheat_pref_me"), AntiCheatPref::Encrypt("v"));

    // Writing through Prefs changes the plain copy alone, and the enciphered one still decides
    // what is read.
    engine::Prefs::SetString("pref_me", "edited on the device");
    EXPECT_EQ(AntiCheatPref::GetString("pref_me", "d"), "v");
}

TEST_F(AntiCheatPrefStore, ReadsThePlainCopyOnlyWhenNoEncipheredCopyExists) {
    engine::Prefs::SetString("pref_old", "plain only");
    EXPECT_EQ(AntiCheatPref::GetString("pref_old", "d"), "plain only");
    EXPECT_EQ(AntiCheatPref::GetString("pref_absent", "d"), "d");

    // The empty text enciphers to an empty text, so the key exists with nothing in it, and reading
    // gives the default.
    AntiCheatPref::SetString("pref_empty", "");
    EXPECT_TRUE(engine::Prefs::HasKey("anticheat_pref_empty"));
    EXPECT_EQ(engine::Prefs::GetString("anticheat_pref_empty", "x"), "");
    EXPECT_EQ(AntiCheatPref::GetString("pref_empty", "d"), "d");
}

TEST_F(AntiCheatPrefStore, ADamagedEncipheredCopyIsLoggedAndThePlainCopyRead) {
    AntiCheatPref::SetString("pref_me", "whole");
    // The # sign is not in the Base64 alphabet, so deciphering throws. GetString has to catch that
    // and fall back to the plain copy.
    engine::Prefs::SetString("anticheat_pref_me", "####");
    LogCapture log;
    EXPECT_EQ(AntiCheatPref::GetString("pref_me", "d"), "whole");
    EXPECT_TRUE(log.Contains("cannot decipher the stored copy of pref_me"));
}

TEST_F(AntiCheatPrefStore, IntegersArePlain) {
    // An integer has a single copy under its own key, with no enciphered partner.
    AntiCheatPref::SetInt("pref_need_update_remote", 1);
    EXPECT_EQ(engine::Prefs::GetInt("pref_need_update_remote", 0), 1);
    EXPECT_FALSE(engine::Prefs::HasKey("anticheat_pref_need_update_remote"));
    EXPECT_EQ(AntiCheatPref::GetInt("pref_absent", 7), 7);
}
