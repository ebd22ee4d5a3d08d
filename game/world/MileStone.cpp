#include "game/world/MileStone.hpp"

// Placeholder bodies so the game links while the checkpoints are being written.
void MileStone::Start() { BaseBehaviour::Start(); }
void MileStone::Update() {}
MileStone::MileStoneValue MileStone::GetMileStoneValue() const { return {}; }
