#pragma once
#include "game/framework/BaseBehaviour.hpp"

// The marker on the root object of a built level: when the session's ready sequence ends on a
// level that carries it, the level music starts.
class Level : public BaseBehaviour {};
