#pragma once
#include "game/framework/BaseEvent.hpp"
#include "game/framework/EventConst.hpp"

// A show-hidden-block stock was spent: hidden bricks become visible and solid.
class ShowHiddenBlockEvent : public BaseEvent {
public:
    static inline const EventAttribute DECLARATION{EventConst::SHOW_HIDDEN_BLOCK, true};
    ShowHiddenBlockEvent() : BaseEvent(DECLARATION) {}
};
