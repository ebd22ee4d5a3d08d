#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/GameComponents.hpp"
#include "game/framework/BaseScene.hpp"
#include "game/framework/EventManager.hpp"
#include "game/online/ConnectionManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "game/services/AttributionManager.hpp"
#include "game/services/sdk/AnalyticsSdks.hpp"
#include "game/services/sdk/SocialSdks.hpp"
#include "game/session/GameManager.hpp"
#include "game/ui/HomeScene.hpp"
#include "game/ui/ProductInfo.hpp"
#include "support/TempDir.hpp"

// A fresh process for a game test: an empty data folder, the shipped assets, empty class-wide
// state and a new runtime.
class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        engine::Prefs::Open(data.path());
        engine::Resources::SetRoot(std::filesystem::path(BRICKLANDS_SOURCE_DIR) / "assets");
        engine::PrefabLoader::ClearCache();
        engine::Platform::SetDevelopmentBuild(false);
        engine::Platform::SetHeadless(true);
        engine::Input::Reset();
        EventManager::Reset();
        ConnectionManager::Reset();
        GameManager::Reset();
        AnalyticsManager::Reset();
        AttributionManager::Reset();
        AnalyticsSdks::Reset();
        SocialSdks::Reset();
        BaseScene::initAll = false;
        HomeScene::isShowHomeReward = false;
        ProductInfo::InitProducts();
        RegisterGameComponents();
        runtime = std::make_unique<engine::Runtime>();
    }
    ~GameFixture() override {
        runtime.reset();
        engine::Prefs::Close();
        engine::Resources::SetRoot({});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Step();
    }

    TempDir data;
    std::unique_ptr<engine::Runtime> runtime;
};
