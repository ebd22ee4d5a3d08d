#pragma once
#include "engine/core/AppIdentity.hpp"

// The game's names, as every program of the game tells the engine: the folders its saves have
// always lived in and the header its stored replays begin with, so neither may change.
engine::AppIdentity GameIdentity();
