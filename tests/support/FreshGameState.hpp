#pragma once
#include <filesystem>

#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSettings.hpp"
#include "engine/platform/Platform.hpp"
#include "game/GameComponents.hpp"
#include "game/data/GameManager.hpp"
#include "game/framework/EventManager.hpp"
#include "game/online/ConnectionManager.hpp"
#include "game/player/HeroFeel.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "game/services/AttributionManager.hpp"
#include "game/ui/BaseScene.hpp"
#include "game/ui/HomeScene.hpp"
#include "game/ui/ProductInfo.hpp"

// The class-wide game state of a process that has not played yet, whatever earlier tests in this
// process did, with the shipped assets (the preference store is the caller's).
inline void ResetGameState() {
    engine::Resources::SetRoot(std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "assets");
    engine::PrefabLoader::ClearCache();
    engine::Platform::SetDevelopmentBuild(false);
    engine::Platform::SetHeadless(true);
    engine::Input::Reset();
    engine::InputSettings::Reset();
    engine::AudioSystem::SetMixVolume(engine::AudioMix::Effects, 1);
    engine::AudioSystem::SetMixVolume(engine::AudioMix::Music, 1);
    ProductInfo::InitProducts();
    RegisterGameComponents();
}
