/*
 * Ties the coin-change event to its one shared declaration, so raising it needs no arguments.
 */
#pragma once
#include "game/framework/BaseEvent.hpp"
#include "game/framework/EventConst.hpp"

// The coin balance changed.
class UpdateCoinEvent : public BaseEvent {
public:
    static inline const EventAttribute DECLARATION{EventConst::UPDATE_COIN, true};
    UpdateCoinEvent() : BaseEvent(DECLARATION) {}
};
