#pragma once
#include "game/framework/BaseBehaviour.hpp"
#include "game/level/ESound.hpp"

// A zone, tagged "MusicArea", whose music plays while the hero is inside it.
class MusicArea : public BaseBehaviour {
public:
    ESound music = ESound::MUSIC_GAME_1;
};
