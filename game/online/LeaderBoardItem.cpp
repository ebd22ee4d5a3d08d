/*
 * Maps one leaderboard entry to and from JSON members; the six names here must stay the same in
 * both directions, or a value that was written would not be found when read back.
 */
#include "game/online/LeaderBoardItem.hpp"

#include "game/data/JsonReader.hpp"
#include "game/data/JsonWriter.hpp"

void LeaderBoardItem::WriteFields(JsonWriter& writer) const {
    writer.Write("rank", rank);
    writer.Write("playerId", playerId);
    writer.Write("coin", coin);
    writer.Write("destroyedBlock", destroyedBlock);
    writer.Write("killedEnemy", killedEnemy);
    writer.Write("totalScore", totalScore);
}

void LeaderBoardItem::ReadFields(const JsonReader& reader) {
    reader.Read("rank", rank);
    reader.Read("playerId", playerId);
    reader.Read("coin", coin);
    reader.Read("destroyedBlock", destroyedBlock);
    reader.Read("killedEnemy", killedEnemy);
    reader.Read("totalScore", totalScore);
}
