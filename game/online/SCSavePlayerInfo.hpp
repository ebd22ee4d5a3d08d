#pragma once
#include <optional>
#include <string>

#include "game/online/MessageConst.hpp"
#include "game/online/MessageIn.hpp"

// The server's answer to a save: the id under which it keeps the player.
class SCSavePlayerInfo : public MessageIn {
public:
    static inline const MessageAttribute DECLARATION{MessageConst::SC_SAVE_PLAYER_INFO, true};
    SCSavePlayerInfo() : MessageIn(DECLARATION) {}

    std::optional<std::string> playerId;

    // With an id: the player record takes it (saved locally only when it changes) and the
    // pending-save flag is cleared. Without one nothing happens. A refusal (status not 0) is
    // logged and leaves the record marked for the next save.
    void Execute() override;
    void ReadFields(const JsonReader& reader) override;
    void WriteFields(JsonWriter& writer) const override;
};
