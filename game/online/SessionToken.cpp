/*
 * Checks, stores and loads the access token and builds the handshake payload from it. The same
 * check runs on the way in and on the way out, so a stored value that fails it is treated as no
 * token. The log lines give at most the length, not the token.
 */
#include "game/online/SessionToken.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.hpp"
#include "game/data/AntiCheatPref.hpp"

namespace {
// Both bounds are inclusive: 16 and 128 characters pass, 15 and 129 do not.
constexpr std::size_t MIN_LENGTH = 16;
constexpr std::size_t MAX_LENGTH = 128;
}  // namespace

bool SessionToken::IsWellFormed(std::string_view token) {
    // The unsigned char parameter matters, because isalnum is undefined for negative char values.
    return token.size() >= MIN_LENGTH && token.size() <= MAX_LENGTH &&
           std::all_of(token.begin(), token.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

std::optional<std::string> SessionToken::Load() {
    std::string token = AntiCheatPref::GetString(PREF_ACCESS_TOKEN, "");
    if (token.empty()) return std::nullopt;
    if (!IsWellFormed(token)) {
        engine::Log::Warning("SessionToken: the stored access token is not well formed; the server will give a new one");
        return std::nullopt;
    }
    return token;
}

bool SessionToken::Store(const std::string& token) {
    if (!IsWellFormed(token)) {
        engine::Log::Warning("SessionToken: the server sent an access token that is not well formed (" +
                             std::to_string(token.size()) + " characters); not kept");
        return false;
    }
    AntiCheatPref::SetString(PREF_ACCESS_TOKEN, token);
    return true;
}

// Load repeats the check, which is what lets the token be joined into the text unescaped.
std::string SessionToken::AuthPayload() {
    const auto token = Load();
    // Well-formed tokens need no escaping inside a JSON string.
    return token ? R"({"token":")" + *token + R"("})" : std::string();
}
