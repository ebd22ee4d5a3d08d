#pragma once
#include "engine/render/Camera.hpp"
#include "game/framework/BaseBehaviour.hpp"

// The marker on the root object of a built level: when the session's ready sequence ends on a
// level that carries it, the level music starts. Its sky colour comes from the map (Tiled's
// background colour); the session's camera clears to it.
class Level : public BaseBehaviour {
public:
    engine::Color backgroundColor = engine::Camera::DEFAULT_BACKGROUND;
};
