#pragma once
#include <memory>
#include <string>

#include "engine/core/PrefabLoader.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/EventSystem.hpp"
#include "support/GameFixture.hpp"

// A game test with interface events: each Frame feeds the pointer changes given to it, then steps.
class UiFixture : public GameFixture {
protected:
    UiFixture() : events(std::make_unique<engine::EventSystem>(*runtime)) {}
    ~UiFixture() override { events.reset(); }

    engine::GameObject* Build(const std::string& json) { return engine::PrefabLoader::BuildFromText(json, "test"); }
    template <typename Feed>
    void Frame(Feed&& feed) {
        engine::Input::BeginFrame();
        feed();
        runtime->Step();
    }
    void Frame() {
        engine::Input::BeginFrame();
        runtime->Step();
    }

    std::unique_ptr<engine::EventSystem> events;
};
