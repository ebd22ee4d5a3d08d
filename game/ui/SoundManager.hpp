#pragma once

// The sound facade.
class SoundManager {
public:
    static void InitSound();
};
