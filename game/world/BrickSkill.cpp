#include "game/world/BrickSkill.hpp"

// Placeholder bodies so the game links while the bricks are being written.
void BrickSkill::Start() { BaseBrick::Start(); }
void BrickSkill::HandlerPlayerHeadCollision(Player&) {}
void BrickSkill::HaveEventHandlerShowHindenBlock() {}
