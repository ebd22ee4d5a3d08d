#pragma once
#include <optional>

#include "game/data/AppConfig.hpp"
#include "game/online/MessageConst.hpp"
#include "game/online/MessageIn.hpp"

// The server's answer to the session opening: the remote configuration of the run.
class SCInitSession : public MessageIn {
public:
    static inline const MessageAttribute DECLARATION{MessageConst::SC_INIT_SESSION, true};
    SCInitSession() : MessageIn(DECLARATION) {}

    std::optional<AppConfig> appConfig;

    // Stores a received configuration and makes it the one in force; a ratioShowAds of exactly
    // 100 also switches the ad network's ads off for the rest of the run.
    void Execute() override;
    void ReadFields(const JsonReader& reader) override;
    void WriteFields(JsonWriter& writer) const override;
};
