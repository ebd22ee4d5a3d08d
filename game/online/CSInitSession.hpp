#pragma once
#include "game/online/MessageConst.hpp"
#include "game/online/MessageOut.hpp"

// Opens the session once the connection first comes up; its body is {}.
class CSInitSession : public MessageOut {
public:
    static inline const MessageAttribute DECLARATION{MessageConst::CS_INIT_SESSION, true};
    CSInitSession() : MessageOut(DECLARATION) {}
    void WriteFields(JsonWriter& /*writer*/) const override {}
};
