#pragma once
#include "game/framework/BaseEvent.hpp"
#include "game/framework/EventConst.hpp"

// The level session paused (pause true) or resumed (false); timed level objects freeze or go on.
class GamePauseEvent : public BaseEvent {
public:
    static inline const EventAttribute DECLARATION{EventConst::GAME_PAUSE, true};
    explicit GamePauseEvent(bool pauseValue) : BaseEvent(DECLARATION), pause(pauseValue) {}
    bool pause = false;
};
