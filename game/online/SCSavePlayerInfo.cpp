#include "game/online/SCSavePlayerInfo.hpp"

#include "engine/core/Log.hpp"
#include "game/data/GameManager.hpp"
#include "game/data/JsonReader.hpp"
#include "game/data/JsonWriter.hpp"
#include "game/data/User.hpp"

void SCSavePlayerInfo::Execute() {
    if (!IsSuccess()) {
        // Nothing was stored (another installation's id, values the game cannot reach, too many
        // saves): the record stays marked and goes out again with the next save, not at once.
        std::string reason = msg.value_or("no reason given").substr(0, 200);
        for (char& c : reason) {
            if (static_cast<unsigned char>(c) < 0x20) c = '?';  // the server's text cannot forge log lines
        }
        engine::Log::Warning("SCSavePlayerInfo: the server refused the save (status " + std::to_string(status) +
                             "): " + reason);
        User::SetNeedUpdateRemote(true);
        return;
    }
    if (!playerId || playerId->empty()) return;
    if (!User::IsValidPlayerId(*playerId)) {
        // Stored, it would make the server refuse every later save.
        engine::Log::Error("SCSavePlayerInfo: ignoring a player id the server does not hand out (" +
                           std::to_string(playerId->size()) + " characters)");
        return;
    }
    User& me = GameManager::Get().me;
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
