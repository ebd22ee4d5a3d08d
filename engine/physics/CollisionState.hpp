#pragma once

namespace engine {

// Which sides of a moved box touched something solid during the last move.
struct CollisionState {
    bool below = false;  // ground under the box (a move with a downward part was stopped)
    bool above = false;  // a ceiling (a move with an upward part was stopped)
    bool left = false;   // a wall on the left (a move with a leftward part was stopped)
    bool right = false;  // a wall on the right (a move with a rightward part was stopped)
    void Reset() { below = above = left = right = false; }
    bool HasCollision() const { return below || above || left || right; }
};

}  // namespace engine
