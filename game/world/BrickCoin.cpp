#include "game/world/BrickCoin.hpp"

// Placeholder bodies so the game links while the bricks are being written.
void BrickCoin::Start() { BaseBrick::Start(); }
void BrickCoin::HandlerPlayerHeadCollision(Player&) {}
