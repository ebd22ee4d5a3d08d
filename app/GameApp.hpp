#pragma once
#include "app/GameOptions.hpp"

// Sets up the runtime, the data folder and the first scene from the options, and runs frames.
// Returns the process's exit code.
int RunGame(const GameOptions& options);
