#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "support/FreshGameState.hpp"
#include "support/TempDir.hpp"

// A fresh process for a game test: an empty data folder, the shipped assets, empty class-wide
// state and a new runtime.
class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        engine::Prefs::Open(data.path());
        ResetGameState();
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
