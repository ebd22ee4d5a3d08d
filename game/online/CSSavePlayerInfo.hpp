#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/online/MessageConst.hpp"
#include "game/online/MessageOut.hpp"

class User;

// The player's whole record, mirrored to the server.
class CSSavePlayerInfo : public MessageOut {
public:
    static inline const MessageAttribute DECLARATION{MessageConst::CS_SAVE_PLAYER_INFO, true};
    CSSavePlayerInfo() : MessageOut(DECLARATION) {}
    // The save of `user`'s record with the stored progress (total score, last unlocked level).
    static CSSavePlayerInfo Of(const User& user);

    // Null until the server has assigned one.
    std::optional<std::string> playerId;
    std::optional<std::string> name;
    // Second number of the application's version; 0 when it cannot be read.
    std::int32_t appVersion = 0;
    std::int32_t platform = 0;
    std::int64_t collectedCoin = 0;
    std::int32_t destroyedBlock = 0;
    std::int32_t killedEnemy = 0;
    std::int32_t buyPower = 0;
    std::int32_t buyBullet = 0;
    std::int32_t buyShowHiddenBlock = 0;
    std::int64_t coin = 0;
    std::int32_t totalScore = 0;
    std::int32_t lastLevelUnlock = 0;

    void WriteFields(JsonWriter& writer) const override;
};
