#pragma once
#include "game/framework/BaseScene.hpp"

// The controller of the home screen.
class HomeScene : public BaseScene {};
