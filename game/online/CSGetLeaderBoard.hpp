#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/online/MessageConst.hpp"
#include "game/online/MessageOut.hpp"

// Asks for one page of a leaderboard. No screen sends it yet; its kinds and paging are the
// server's to agree.
class CSGetLeaderBoard : public MessageOut {
public:
    static inline const MessageAttribute DECLARATION{MessageConst::CS_GET_LEADER_BOARD, true};
    CSGetLeaderBoard() : MessageOut(DECLARATION) {}

    std::int32_t type = 0;
    std::int32_t page = 0;
    std::int32_t pageSize = 0;
    // A code from CountryUtils.
    std::optional<std::string> countryCode;

    void WriteFields(JsonWriter& writer) const override;
};
