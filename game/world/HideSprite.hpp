#pragma once
#include "game/world/BaseSprite.hpp"

// The head sensor of a hidden brick, tagged "HideBrick": its box lies where the brick is, so the
// hero can strike the invisible brick from below; the brick switches it off once shown.
class HideSprite : public BaseSprite {
public:
    // It has no handlers, steps or routines; a level holds one per brick.
    HideSprite() { SkipFrameSteps(); }
};
