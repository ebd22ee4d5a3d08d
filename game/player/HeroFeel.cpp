#include "game/player/HeroFeel.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/Log.hpp"
#include "engine/prefs/PreferenceStore.hpp"

namespace {
std::optional<HeroFeel> runFeel;

bool SwitchOn(const char* key) { return engine::Prefs::GetInt(key, 1) != 0; }
}  // namespace

bool HeroFeel::IsLedgeGraceOn() { return SwitchOn(PREF_LEDGE_GRACE); }
bool HeroFeel::IsJumpBufferOn() { return SwitchOn(PREF_JUMP_BUFFER); }
void HeroFeel::SetLedgeGraceOn(bool on) { engine::Prefs::SetInt(PREF_LEDGE_GRACE, on ? 1 : 0); }
void HeroFeel::SetJumpBufferOn(bool on) { engine::Prefs::SetInt(PREF_JUMP_BUFFER, on ? 1 : 0); }

HeroFeel HeroFeel::Stored() {
    return {IsLedgeGraceOn() ? FRAMES : 0, IsJumpBufferOn() ? FRAMES : 0};
}

HeroFeel HeroFeel::Current() { return runFeel ? *runFeel : Stored(); }

void HeroFeel::SetForRun(const HeroFeel& feel) { runFeel = feel; }

void HeroFeel::ClearRun() { runFeel.reset(); }

std::vector<std::pair<std::string, int>> HeroFeel::ToRecorded() const {
    return {{LEDGE_GRACE, ledgeGraceFrames}, {JUMP_BUFFER, jumpBufferFrames}};
}

HeroFeel HeroFeel::FromRecorded(const std::vector<std::pair<std::string, int>>& recorded) {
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
