#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The only path by which the game reads and writes its stored preferences. Every string value is
// kept twice, plain under its key and enciphered under "anticheat_" + key, and the enciphered
// copy is read first, so editing the plain copy on the device changes nothing. Integers are
// stored plain.
class AntiCheatPref {
public:
    // A cipher text that is not padded Base64 of a whole number of cipher blocks, or whose padding
    // is wrong after deciphering.
    class CipherError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The 16-character pass phrase the cipher key is derived from: the environment variable
    // BRICKLANDS_PASS_PHRASE when it holds 16 printable ASCII characters (anything else is logged,
    // without the value, and the default taken), else the build's default. It must never change
    // for an installation, or the enciphered copies written earlier can no longer be read (their
    // plain copies are read instead). Never logged or shown.
    static const std::string key;
    static constexpr std::string_view PREFIX = "anticheat_";

    static void SetString(const std::string& key, const std::string& value);
    // The deciphered copy; when it is absent or empty, the plain copy; when that is empty, def.
    // An enciphered copy that cannot be deciphered is logged and the plain copy is read instead,
    // so a damaged copy never costs the player the value.
    static std::string GetString(const std::string& key, const std::string& def);
    // The plain copy alone, for a caller whose deciphered copy turned out unreadable.
    static std::string GetPlainString(const std::string& key);
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int def);

    // Keeps both stored copies of a value that cannot be read under key + suffix, before a later
    // save replaces them.
    static void KeepDamaged(const std::string& key, const std::string& suffix);

    // Triple DES (two-key, ECB, PKCS7) under the MD5 digest of the pass phrase, as padded Base64.
    // The empty text is returned unchanged; the same text always gives the same cipher text.
    static std::string Encrypt(std::string_view toEncrypt);
    // Nothing for the empty text; throws CipherError for a damaged cipher text.
    static std::optional<std::string> Decrypt(std::string_view toDecrypt);
};
