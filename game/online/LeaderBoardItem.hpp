/*
 * Holds one leaderboard row as plain values and converts it to and from JSON member by member.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

class JsonReader;
class JsonWriter;

// One entry of a leaderboard page.
class LeaderBoardItem {
public:
    std::int64_t rank = 0;
    // Empty until a read supplies an id, unlike the numbers, which start at 0.
    std::optional<std::string> playerId;
    std::int64_t coin = 0;
    std::int32_t destroyedBlock = 0;
    std::int32_t killedEnemy = 0;
    std::int32_t totalScore = 0;

    void WriteFields(JsonWriter& writer) const;
    void ReadFields(const JsonReader& reader);
};
