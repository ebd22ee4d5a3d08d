#pragma once
#include <optional>
#include <string>
#include <string_view>

// The access token the game server gave this installation. Records on the server belong to the
// token that created them, so the game keeps it in its preferences and presents it in the
// handshake of every connection. It never goes into a log line.
class SessionToken {
public:
    static constexpr const char* PREF_ACCESS_TOKEN = "pref_access_token";

    // Tokens are 16 to 128 characters of A-Z, a-z, 0-9, '_' and '-' (the game server's own
    // are 43); anything else from a server or from storage is not used.
    static bool IsWellFormed(std::string_view token);
    // The stored token, or nothing when there is none or it is not well formed.
    static std::optional<std::string> Load();
    // Keeps a token a server handed out; false, logged, when it is not well formed.
    static bool Store(const std::string& token);
    // The handshake's auth payload, {"token":"..."}, or empty without a token.
    static std::string AuthPayload();
};
