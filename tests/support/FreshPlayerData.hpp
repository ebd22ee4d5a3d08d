#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/data/AppConfig.hpp"
#include "game/data/GameManager.hpp"
#include "game/data/User.hpp"
#include "game/framework/EventManager.hpp"
#include "game/online/CSSavePlayerInfo.hpp"
#include "game/services/AdsManager.hpp"
#include "support/TempDir.hpp"

// A new installation: an empty preference store of its own, no configuration, and a new run (its
// runtime: a fresh player record and an empty event bus). Remote saves are recorded as the text of
// their bodies.
class FreshPlayerData : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::Open(dir.path());
        AppConfig::Reset();
        sent().clear();
        User::Run().remoteSender = [](const User& user) { sent().push_back(CSSavePlayerInfo::Of(user).ToJson()); };
    }
    void TearDown() override {
        AppConfig::Reset();
        engine::Prefs::Close();
    }

    static std::vector<std::string>& sent() {
        static std::vector<std::string> bodies;
        return bodies;
    }

    // Counts the pushes of one event name.
    int& Listen(const std::string& eventName) {
        int& count = counts.emplace_back(0);
        EventManager::AddEvent(eventName, EventManager::Owner{&count, {}},
                               [&count](const EventArgs&) { ++count; });
        return count;
    }

    TempDir dir;
    engine::Runtime runtime;
    std::deque<int> counts;
};
