#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "game/online/LeaderBoardItem.hpp"
#include "game/online/MessageConst.hpp"
#include "game/online/MessageIn.hpp"

// One page of a leaderboard. It has no effect of its own; it only goes on the event bus.
class SCGetLeaderBoard : public MessageIn {
public:
    static inline const MessageAttribute DECLARATION{MessageConst::SC_GET_LEADER_BOARD, true};
    SCGetLeaderBoard() : MessageIn(DECLARATION) {}

    std::int32_t type = 0;
    std::vector<LeaderBoardItem> list;
    // The asking player's own entry.
    std::optional<LeaderBoardItem> myItem;

    void ReadFields(const JsonReader& reader) override;
    void WriteFields(JsonWriter& writer) const override;
};
