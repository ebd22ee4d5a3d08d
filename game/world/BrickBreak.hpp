#pragma once
#include <string>

#include "game/world/BaseBrick.hpp"

// The breakable brick: a small hero bumps it, a big hero smashes it into flying pieces.
class BrickBreak : public BaseBrick {
public:
    static constexpr int BREAK_SCORE = 50;
    static constexpr float PIECE_SCALE = 0.24f;

    // The stored tree of one flying piece (a BreakPath).
    std::string breakPath = "Prefabs/LevelObjects/BreakPath";
    bool getScore = false;

    void HandlerPlayerHeadCollision(LevelHero& player) override;
    // Throws two pieces per velocity row (6, 8 or 10 in all) and removes the brick.
    void DestroyBrick();

private:
    void MakePiece(float velocityX, float velocityY);
};
