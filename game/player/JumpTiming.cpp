/*
 * Keeps two frame counts, one since the ground and one since a press, and compares them with the
 * feel's limits.
 */
#include "game/player/JumpTiming.hpp"

#include "game/player/HeroFeel.hpp"

bool JumpTiming::TakeOff(const HeroFeel& feel, bool onGround, bool pressed) {
    framesOffGround_ = onGround ? 0 : Later(framesOffGround_);
    framesSincePress_ = pressed ? 0 : Later(framesSincePress_);
    const bool takeOff = pressed ? framesOffGround_ <= feel.ledgeGraceFrames
                                 : onGround && framesSincePress_ <= feel.jumpBufferFrames;
    // Clearing both stops one ledge or one press from giving a second jump.
    if (takeOff) Clear();
    return takeOff;
}

void JumpTiming::Clear() {
    framesOffGround_ = NEVER;
    framesSincePress_ = NEVER;
}
