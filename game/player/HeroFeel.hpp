#pragma once
#include <string>
#include <utility>
#include <vector>

// How forgiving the hero's jump is, in frames; 0 switches a help off. Ledge grace: a jump pressed
// up to `ledgeGraceFrames` frames after walking off a ledge still takes off. Jump buffer: one
// pressed up to `jumpBufferFrames` frames before landing takes off on landing. Neither changes a
// jump's speed, height or timing.
//
// The player switches each help on or off in the settings (stored at once, on by default). A run
// can fix the feel whatever the switches say: a replay plays with the feel it was recorded with,
// so it plays the same on any machine.
struct HeroFeel {
    static constexpr const char* PREF_LEDGE_GRACE = "pref_ledge_grace";  // 1 on, 0 off
    static constexpr const char* PREF_JUMP_BUFFER = "pref_jump_buffer";  // 1 on, 0 off
    // Frames of each help when it is switched on.
    static constexpr int FRAMES = 6;
    // The most frames a replay may ask for; more is read as this.
    static constexpr int MAX_FRAMES = 30;
    // Their names on a replay's feel line.
    static constexpr const char* LEDGE_GRACE = "ledge-grace";
    static constexpr const char* JUMP_BUFFER = "jump-buffer";

    int ledgeGraceFrames = 0;
    int jumpBufferFrames = 0;

    static HeroFeel Off() { return {}; }
    static HeroFeel On() { return {FRAMES, FRAMES}; }

    // The player's two switches.
    static bool IsLedgeGraceOn();
    static bool IsJumpBufferOn();
    static void SetLedgeGraceOn(bool on);
    static void SetJumpBufferOn(bool on);
    // What the switches give.
    static HeroFeel Stored();

    // The feel the hero plays with now: the run's when one is fixed, else the switches (read
    // each time, so a switch changed in the pause menu counts from the next frame).
    static HeroFeel Current();
    // Fixes the feel for the rest of the run, the current runtime (a replay, a recording, a test).
    static void SetForRun(const HeroFeel& feel);
    // Back to the player's switches.
    static void ClearRun();

    // A replay's feel line as name/value pairs, and back. A recording without one was played
    // before these helps existed: both off. Unknown names and values out of range are logged;
    // the first are left out, the second read as the nearest allowed.
    std::vector<std::pair<std::string, int>> ToRecorded() const;
    static HeroFeel FromRecorded(const std::vector<std::pair<std::string, int>>& recorded);

    bool operator==(const HeroFeel&) const = default;
};
