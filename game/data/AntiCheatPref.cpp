/*
 * Keeps string preferences in a plain and an enciphered copy and does the ciphering through
 * OpenSSL. SetString passes the value through Encrypt, and GetString passes the enciphered copy
 * through Decrypt. Both end in RunCipher, which takes its key from CipherKey and so from the pass
 * phrase settled once per process. Cipher failures travel as CipherError: GetString catches them
 * and turns to the plain copy, while direct callers of Encrypt and Decrypt have to handle them.
 */
#include "game/data/AntiCheatPref.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

#include "engine/core/Base64.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PreferenceStore.hpp"

namespace {
// The pass phrase every save so far was enciphered with, unless the installation set its own.
constexpr char DEFAULT_PASS_PHRASE[] = BRICKLANDS_PASS_PHRASE;
constexpr std::size_t PASS_PHRASE_LENGTH = 16;
// sizeof counts the terminating zero of the literal, hence 17 for 16 characters. A build
// configured with a phrase of another length stops here.
static_assert(sizeof(DEFAULT_PASS_PHRASE) == PASS_PHRASE_LENGTH + 1,
              "the pass phrase of the protected store has 16 characters");
// The environment variable with which an installation sets its own pass phrase.
constexpr const char* PASS_PHRASE_VARIABLE = "BRICKLANDS_PASS_PHRASE";

// `value` holds a usable phrase in either case; `refused` is filled only when the environment
// variable was set but could not be used.
struct PassPhraseSetting {
    std::string value;
    // Why the variable's value was not taken (never the value itself), or empty.
    std::string refused;
};

PassPhraseSetting ReadPassPhrase() {
    const char* set = std::getenv(PASS_PHRASE_VARIABLE);
    // An unset variable and an empty one are treated alike: the default is taken and nothing is
    // reported.
    if (!set || !*set) return {DEFAULT_PASS_PHRASE, ""};
    const std::string_view phrase(set);
    // Accepts codes 32 to 126. Bytes of 128 and above fail whichever way the platform treats char:
    // as negative numbers they are below the space, as positive ones they are not below 127.
    const bool printable = std::all_of(phrase.begin(), phrase.end(), [](char c) { return c >= ' ' && c < 127; });
    if (phrase.size() != PASS_PHRASE_LENGTH || !printable) {
        return {DEFAULT_PASS_PHRASE, std::string(PASS_PHRASE_VARIABLE) +
                                         " is not 16 printable ASCII characters; the default pass phrase is used"};
    }
    return {std::string(phrase), ""};
}

// Read once, on first use, so that it holds however early the store is used.
const PassPhraseSetting& PassPhrase() {
    static const PassPhraseSetting setting = ReadPassPhrase();
    return setting;
}
}  // namespace

// The cipher code asks PassPhrase() and does not use this member, because a static of this file
// may not be constructed yet when another file's static initialisation uses the store. Inside the
// methods below, a parameter named key hides it.
const std::string AntiCheatPref::key = PassPhrase().value;

namespace {
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Two-key Triple DES takes the 16 bytes of the digest as they are.
std::array<unsigned char, 16> CipherKey() {
    // The initialiser of a local static runs once, so a refused setting is logged a single time,
    // when a cipher key is first needed. The message names the variable but not its content.
    static const bool told = [] {
        if (!PassPhrase().refused.empty()) engine::Log::Error("AntiCheatPref: " + PassPhrase().refused);
        return true;
    }();
    (void)told;
    const std::string& phrase = PassPhrase().value;
    std::array<unsigned char, 16> digest{};
    unsigned int size = 0;
    // MD5 yields 16 bytes, exactly the two 8-byte keys that the cipher chosen in RunCipher
    // expects. The size check keeps a partly filled key from being used.
    if (EVP_Digest(phrase.data(), phrase.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 ||
        size != digest.size()) {
        throw AntiCheatPref::CipherError("MD5 is not available");
    }
    return digest;
}

// Runs either direction in one pass. OpenSSL pads by default: 5 bytes encipher to 8, and 8 bytes
// to 16, since a full block of padding is added when the input already fits.
std::string RunCipher(std::string_view input, bool encrypt) {
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw AntiCheatPref::CipherError("no cipher context");
    const auto cipherKey = CipherKey();
    // ECB takes no initialisation vector, so that argument is null.
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, cipherKey.data(), nullptr,
                          encrypt ? 1 : 0) != 1) {
        throw AntiCheatPref::CipherError("Triple DES is not available");
    }
    // OpenSSL may write up to a block more than the input over the two calls below, so the buffer
    // starts larger and is cut to the real length at the end.
    std::string output(input.size() + 2 * EVP_MAX_BLOCK_LENGTH, '\0');
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    int last = 0;
    // The final call must write behind what the update call produced, hence out + written. When
    // deciphering, it also checks the padding, which is where damaged text or a different pass
    // phrase usually shows.
    if (EVP_CipherUpdate(ctx.get(), out, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out + written, &last) != 1) {
        throw AntiCheatPref::CipherError(encrypt ? "cannot encipher" : "wrong padding");
    }
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

}  // namespace

std::string AntiCheatPref::Encrypt(std::string_view toEncrypt) {
    // Without this, the empty text would become a whole block of padding. GetString relies on an
    // empty enciphered entry meaning that there is nothing to decipher.
    if (toEncrypt.empty()) return std::string();
    return engine::Base64::Encode(RunCipher(toEncrypt, true));
}

std::optional<std::string> AntiCheatPref::Decrypt(std::string_view toDecrypt) {
    if (toDecrypt.empty()) return std::nullopt;
    const std::optional<std::string> bytes = engine::Base64::Decode(toDecrypt);
    if (!bytes) throw CipherError("not a Base64 text");
    // Triple DES works on 8-byte blocks: 16 decoded bytes go on, 12 are refused before the cipher
    // is set up.
    if (bytes->empty() || bytes->size() % 8 != 0)
        throw CipherError("cipher text is not a whole number of blocks");
    return RunCipher(*bytes, false);
}

void AntiCheatPref::SetString(const std::string& key, const std::string& value) {
    engine::Prefs::SetString(key, value);
    engine::Prefs::SetString(std::string(PREFIX) + key, Encrypt(value));
}

std::string AntiCheatPref::GetString(const std::string& key, const std::string& def) {
    const std::string enciphered = engine::Prefs::GetString(std::string(PREFIX) + key, "");
    // Decrypt returns nothing only for an empty text, which this test excludes, so the value_or
    // below does not fall back to def in practice.
    if (!enciphered.empty()) {
        try {
            return Decrypt(enciphered).value_or(def);
        } catch (const CipherError& e) {
            engine::Log::Error("AntiCheatPref: cannot decipher the stored copy of " + key + " (" + e.what() +
                               "); reading the plain copy");
        }
    }
    std::string plain = engine::Prefs::GetString(key, def);
    // A stored empty string cannot be told from a missing one: after SetString(key, ""), reading
    // gives def.
    return plain.empty() ? def : plain;
}

std::string AntiCheatPref::GetPlainString(const std::string& key) {
    return engine::Prefs::GetString(key, "");
}

void AntiCheatPref::SetInt(const std::string& key, int value) {
    engine::Prefs::SetInt(key, value);
}

int AntiCheatPref::GetInt(const std::string& key, int def) {
    return engine::Prefs::GetInt(key, def);
}

void AntiCheatPref::KeepDamaged(const std::string& key, const std::string& suffix) {
    const std::string enciphered = std::string(PREFIX) + key;
    // The copies are taken as stored, without deciphering. With key "a" and suffix "_old" they
    // land under "a_old" and "anticheat_a_old", so GetString("a_old", ...) can read them like any
    // other pair. The HasKey tests avoid creating empty entries, and a second call with the same
    // suffix replaces the earlier copies.
    if (engine::Prefs::HasKey(key)) engine::Prefs::SetString(key + suffix, engine::Prefs::GetString(key, ""));
    if (engine::Prefs::HasKey(enciphered)) {
        engine::Prefs::SetString(enciphered + suffix, engine::Prefs::GetString(enciphered, ""));
    }
}
