#pragma once
#include "game/framework/BaseScene.hpp"

// The controller of the level-select screen.
class SelectLevelScene : public BaseScene {};
