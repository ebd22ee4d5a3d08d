#include "game/world/SwimBubble.hpp"

// Placeholder bodies so the game links while the fixtures are being written.
void SwimBubble::Update() {}
void SwimBubble::Run() { running = true; }
