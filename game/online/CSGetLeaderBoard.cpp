/*
 * Hands the request's fields to the writer, passing countryCode on even when unset.
 */
#include "game/online/CSGetLeaderBoard.hpp"

#include "game/data/JsonWriter.hpp"

void CSGetLeaderBoard::WriteFields(JsonWriter& writer) const {
    writer.Write("type", type);
    writer.Write("page", page);
    writer.Write("pageSize", pageSize);
    writer.Write("countryCode", countryCode);
}
