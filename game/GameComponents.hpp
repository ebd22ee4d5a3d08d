#pragma once

// Registers every component kind the stored trees, scenes and levels can name (engine and game),
// once per process.
void RegisterGameComponents();
