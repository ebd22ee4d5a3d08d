#include "game/online/SCSavePlayerInfo.hpp"

#include "game/data/JsonReader.hpp"
#include "game/data/JsonWriter.hpp"
#include "game/data/User.hpp"
#include "game/session/GameManager.hpp"

void SCSavePlayerInfo::Execute() {
    if (!playerId || playerId->empty()) return;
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
