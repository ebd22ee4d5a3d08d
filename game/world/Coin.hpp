#pragma once
#include "game/framework/BaseBehaviour.hpp"

// A coin placed in the level, tagged "Coin"; the hero collects it on contact.
class Coin : public BaseBehaviour {};
