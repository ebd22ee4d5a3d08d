/*
 * Keeps the player's options as integers in the engine's preference store, with no copy of its
 * own. Getters go through Flag or Percent, which supply the default. Setters write the store
 * first; full screen and steady effects then also pass the change on to the window or the input
 * field.
 */
#include "game/data/GameSettings.hpp"

#include <algorithm>

#include "engine/prefs/PreferenceStore.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/InputField.hpp"

namespace {
// Only a stored 1 counts as on; another number reads as off, even where the default is on.
bool Flag(const char* key, bool byDefault) { return engine::Prefs::GetInt(key, byDefault ? 1 : 0) == 1; }
void SetFlag(const char* key, bool on) { engine::Prefs::SetInt(key, on ? 1 : 0); }
// Clamped on reading as well as on writing: a stored 500 gives a touch size of 150.
int Percent(const char* key, int lo, int hi) { return std::clamp(engine::Prefs::GetInt(key, 100), lo, hi); }
}  // namespace

bool GameSettings::Fullscreen() { return Flag(PREF_FULLSCREEN, false); }

void GameSettings::SetFullscreen(bool on) {
    SetFlag(PREF_FULLSCREEN, on);
    engine::Renderer* window = engine::Renderer::Active();
    if (window && !window->IsHeadless()) window->SetFullscreen(on);
}

bool GameSettings::PauseOnFocusLoss() { return Flag(PREF_PAUSE_ON_FOCUS_LOSS, true); }
void GameSettings::SetPauseOnFocusLoss(bool on) { SetFlag(PREF_PAUSE_ON_FOCUS_LOSS, on); }

bool GameSettings::SteadyEffects() { return Flag(PREF_STEADY_EFFECTS, false); }
void GameSettings::SetSteadyEffects(bool on) {
    SetFlag(PREF_STEADY_EFFECTS, on);
    // Apply reads the preference back, so the new value must be stored first.
    Apply();
}

int GameSettings::TouchSize() { return Percent(PREF_TOUCH_SIZE, TOUCH_SIZE_MIN, TOUCH_SIZE_MAX); }
void GameSettings::SetTouchSize(int percent) {
    engine::Prefs::SetInt(PREF_TOUCH_SIZE, std::clamp(percent, TOUCH_SIZE_MIN, TOUCH_SIZE_MAX));
}

int GameSettings::TouchOpacity() { return Percent(PREF_TOUCH_OPACITY, TOUCH_OPACITY_MIN, TOUCH_OPACITY_MAX); }
void GameSettings::SetTouchOpacity(int percent) {
    engine::Prefs::SetInt(PREF_TOUCH_OPACITY, std::clamp(percent, TOUCH_OPACITY_MIN, TOUCH_OPACITY_MAX));
}


void GameSettings::Apply() { engine::InputField::caretBlinks = !SteadyEffects(); }
