#pragma once
#include "game/framework/BaseEvent.hpp"
#include "game/framework/EventConst.hpp"

// A power, bullet or show-hidden-block stock was bought with coins.
class UpdateBuyEvent : public BaseEvent {
public:
    static inline const EventAttribute DECLARATION{EventConst::UPDATE_BUY, true};
    UpdateBuyEvent() : BaseEvent(DECLARATION) {}
};
