/*
 * Works out how many frames of jump help the hero has, from two stored switches or from a feel
 * fixed for the run. The fixed feel is held by the current runtime and hides the switches without
 * changing them. ToRecorded and FromRecorded carry the two counts through a replay as named
 * numbers.
 */
#include "game/player/HeroFeel.hpp"

#include "engine/core/Runtime.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/Log.hpp"
#include "engine/prefs/PreferenceStore.hpp"

namespace {
// The run's fixed feel, if any (the runtime's).
struct RunFeel {
    std::optional<HeroFeel> feel;
};
std::optional<HeroFeel>& Fixed() { return engine::Runtime::Current().State<RunFeel>().feel; }

// Any value but 0 counts as on, and so does a missing one, through the default of 1.
bool SwitchOn(const char* key) { return engine::Prefs::GetInt(key, 1) != 0; }
}  // namespace

bool HeroFeel::IsLedgeGraceOn() { return SwitchOn(PREF_LEDGE_GRACE); }
bool HeroFeel::IsJumpBufferOn() { return SwitchOn(PREF_JUMP_BUFFER); }
void HeroFeel::SetLedgeGraceOn(bool on) { engine::Prefs::SetInt(PREF_LEDGE_GRACE, on ? 1 : 0); }
void HeroFeel::SetJumpBufferOn(bool on) { engine::Prefs::SetInt(PREF_JUMP_BUFFER, on ? 1 : 0); }

HeroFeel HeroFeel::Stored() {
    return {IsLedgeGraceOn() ? FRAMES : 0, IsJumpBufferOn() ? FRAMES : 0};
}

HeroFeel HeroFeel::Current() {
    // Fixed needs a current runtime, so without one only the switches can answer.
    if (!engine::Runtime::HasCurrent()) return Stored();
    const std::optional<HeroFeel>& fixed = Fixed();
    return fixed ? *fixed : Stored();
}

void HeroFeel::SetForRun(const HeroFeel& feel) { Fixed() = feel; }

void HeroFeel::ClearRun() { Fixed().reset(); }

std::vector<std::pair<std::string, int>> HeroFeel::ToRecorded() const {
    return {{LEDGE_GRACE, ledgeGraceFrames}, {JUMP_BUFFER, jumpBufferFrames}};
}

HeroFeel HeroFeel::FromRecorded(const std::vector<std::pair<std::string, int>>& recorded) {
    // Starts with both off, so a name missing from the pairs stays 0; a repeated name keeps its
    // last value. With MAX_FRAMES at 30, 45 is read as 30 and -2 as 0.
    HeroFeel feel;
    for (const auto& [name, value] : recorded) {
        int* frames = name == LEDGE_GRACE ? &feel.ledgeGraceFrames : name == JUMP_BUFFER ? &feel.jumpBufferFrames : nullptr;
        if (!frames) {
            engine::Log::Warning("HeroFeel: the replay's feel \"" + name + "\" is not one of the game's; left out");
            continue;
        }
        *frames = std::clamp(value, 0, MAX_FRAMES);
        if (*frames != value) {
            engine::Log::Warning("HeroFeel: the replay's " + name + " " + std::to_string(value) + " is read as " +
                                 std::to_string(*frames) + " frames");
        }
    }
    return feel;
}
