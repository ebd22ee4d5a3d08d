// Fuzzes everything the game reads back from storage or from the server: deciphering a stored
// copy, the player record, the remote configuration, message envelopes and received bodies.
// `./fuzz DataFuzz SECONDS` builds it in the sanitizer tree and runs it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.hpp"
#include "game/data/AntiCheatPref.hpp"
#include "game/data/AppConfig.hpp"
#include "game/data/JsonReader.hpp"
#include "game/data/User.hpp"
#include "game/online/MessageData.hpp"
#include "game/online/SCGetLeaderBoard.hpp"
#include "game/online/SCInitSession.hpp"
#include "game/online/SCSavePlayerInfo.hpp"

namespace {
// What was read must be written and read again to the same text.
template <typename T>
void CheckRoundTrip(const T& record) {
    const std::string text = record.ToJson();
    if (T::FromJson(text).ToJson() != text) std::abort();
}

template <typename T>
void ReadMessage(std::string_view body) {
    T message;
    if (message.ReadJson(body)) {
        T again;
        if (!again.ReadJson(message.ToJson()) || again.ToJson() != message.ToJson()) std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetLevel(engine::LogLevel::None);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    try {
        if (const auto plain = AntiCheatPref::Decrypt(text)) {
            if (AntiCheatPref::Decrypt(AntiCheatPref::Encrypt(*plain)) != plain) std::abort();
        }
    } catch (const AntiCheatPref::CipherError&) {
    }
    try {
        CheckRoundTrip(User::FromJson(text));
    } catch (const JsonReadError&) {
    }
    try {
        CheckRoundTrip(AppConfig::FromJson(text));
    } catch (const JsonReadError&) {
    }
    if (const auto envelope = MessageData::Parse(text)) {
        ReadMessage<SCInitSession>(envelope->body);
        ReadMessage<SCSavePlayerInfo>(envelope->body);
        ReadMessage<SCGetLeaderBoard>(envelope->body);
    }
    ReadMessage<SCGetLeaderBoard>(text);
    return 0;
}
