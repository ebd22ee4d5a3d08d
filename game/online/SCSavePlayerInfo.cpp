#include "game/online/SCSavePlayerInfo.hpp"

#include "engine/core/Log.hpp"
#include "game/data/JsonReader.hpp"
#include "game/data/JsonWriter.hpp"
#include "game/data/User.hpp"
#include "game/session/GameManager.hpp"

void SCSavePlayerInfo::Execute() {
    if (!playerId || playerId->empty()) return;
    if (!User::IsValidPlayerId(*playerId)) {
        // Stored, it would make the server refuse every later save.
        engine::Log::Error("SCSavePlayerInfo: ignoring a player id the server does not hand out (" +
                           std::to_string(playerId->size()) + " characters)");
        return;
    }
    User& me = GameManager::me;
    if (me.playerId != playerId) {
        me.playerId = playerId;
        me.SaveToLocal();
    }
    me.SetNeedUpdateRemote(false);
}

void SCSavePlayerInfo::ReadFields(const JsonReader& reader) {
    reader.Read("playerId", playerId);
}

void SCSavePlayerInfo::WriteFields(JsonWriter& writer) const {
    writer.Write("playerId", playerId);
}
