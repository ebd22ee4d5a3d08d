#include "game/world/BaseBrick.hpp"

#include "game/framework/ShowHiddenBlockEvent.hpp"

// Placeholder bodies so the game links while the bricks are being written.
void BaseBrick::Start() { BaseSprite::Start(); }
void BaseBrick::PlayerHeadCollision(Player& player) { HandlerPlayerHeadCollision(player); }
void BaseBrick::HandlerShowHidden() {}
bool BaseBrick::IsCollisionAblePlayer(Player& player) { return CollisionAblePlayer(player); }
void BaseBrick::HandlerPlayerHeadCollision(Player&) {}
void BaseBrick::HaveEventHandlerShowHindenBlock() { HandlerShowHidden(); }
void BaseBrick::EventShowHiddenBlock(ShowHiddenBlockEvent&) {}
void BaseBrick::MoveBrick() {}
void BaseBrick::CheckCollisionEnemy() {}
void BaseBrick::DeclareEventHandlers(HandlerDeclarations& declarations) { BaseSprite::DeclareEventHandlers(declarations); }
