/*
 * Moves a leaderboard page between JSON and its fields; MessageIn handles status, msg and
 * accessToken, so they do not appear here.
 */
#include "game/online/SCGetLeaderBoard.hpp"

#include "game/data/JsonReader.hpp"
#include "game/data/JsonWriter.hpp"

void SCGetLeaderBoard::ReadFields(const JsonReader& reader) {
    reader.Read("type", type);
    reader.Read("list", list);
    reader.Read("myItem", myItem);
}

void SCGetLeaderBoard::WriteFields(JsonWriter& writer) const {
    writer.Write("type", type);
    writer.Write("list", list);
    writer.Write("myItem", myItem);
}
