/*
 * Sets up a small UI world in which a test opens dialog records, taps their buttons and reads what
 * came of it. The constructor puts the ad settings, ad services and audio into a known state
 * before it builds the canvas and starts the ads; the destructor resets the settings and audio
 * again. Input goes in through frames, and outcomes are read from the results list, the toast text
 * and the log of started sounds.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/framework/Constant.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/sdk/AdPresenter.hpp"
#include "game/services/sdk/AdSdks.hpp"
#include "game/services/sdk/StandInAdNetwork.hpp"
#include "game/services/sdk/StandInAdSettings.hpp"
#include "game/services/sdk/StandInMediation.hpp"
#include "game/ui/BaseButton.hpp"
#include "game/ui/SoundManager.hpp"
#include "game/ui/ToastPrefab.hpp"
#include "support/UiFixture.hpp"
#include "support/UiTaps.hpp"

// A level's dialogs over a canvas of their own, with the sound player, the stand-in ad network
// (videos of 1 s that fill at once) and the results each record reports.
class DialogFixture : public UiFixture {
protected:
    DialogFixture() {
        StandInAdSettings::Current() = {};
        StandInAdSettings::Current().loadSeconds = 0.1;
        StandInAdSettings::Current().videoSeconds = 1;
        AdSdks::UseNetwork(std::make_unique<StandInAdNetwork>());
        AdSdks::UseMediation(std::make_unique<StandInMediation>());
        AdPresenter::Use(std::make_unique<AutoAdPresenter>());
        engine::AudioSystem::Reset();
        engine::AudioSystem::Open(engine::AudioBackend::Silent);
        SoundManager::InitSound();
        Build(R"({"name": "MainCanvas", "components": [{"type": "Canvas"}, {"type": "RectTransform",
                  "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]})");
        engine::PrefabLoader::Instantiate("Prefabs/GameMusic");
        // Set before InitAds, so the ads start with the network source already chosen.
        Constant::Run().USE_ADS = Constant::ADS_NETWORK;
        AdsManager::InitAds();
        // At 60 frames a second the 0.1 s load takes about 6 frames, so 10 leave some margin.
        Frames(10);  // the ads load
    }
    ~DialogFixture() override {
        StandInAdSettings::Current() = {};
        engine::AudioSystem::Reset();
    }

    AbstractDialogData::Callback Record() {
        // A report without a value is stored as -1. The callback holds this fixture's pointer, so
        // it must not run after the fixture is gone.
        return [this](std::optional<int> result) { results.push_back(result.value_or(-1)); };
    }
    // Shows the record and plays its opening effect to the end.
    void Open(const std::shared_ptr<AbstractDialogData>& record) {
        record->Show();
        Frames(1 + 20);
    }
    void Tap(const engine::Weak<BaseButton>& button) {
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_NE(button.Get(), nullptr);
        const engine::Vec2 at = CentreOf(*button->gameObject());
        Frame([at] { engine::Input::TouchDown(0, at); });
        // The release reuses the point measured before the press, even if the button moved or
        // closed in between.
        Frame([at] { engine::Input::TouchUp(0, at); });
    }
    void PressBack() {
        Frame([] { engine::Input::PressKey(engine::Key::Escape); });
        Frame([] { engine::Input::ReleaseKey(engine::Key::Escape); });
    }
    std::string ToastText() {
        auto toasts = runtime->FindObjectsOfType<ToastPrefab>();
        return toasts.empty() ? "" : toasts.front()->textContent->text;
    }
    template <typename V>
    bool IsOpen() {
        return !runtime->FindObjectsOfType<V>().empty();
    }
    static bool Usable(const engine::Weak<BaseButton>& button) { return button->button->interactable; }
    // Frames in which the clip was started since the fixture began.
    static std::vector<long long> PlayedFrames(const std::string& clip) {
        std::vector<long long> frames;
        for (const engine::PlayedSound& played : engine::AudioSystem::Played()) {
            // Matches any part of the clip name, and two starts in one frame give that frame
            // twice.
            if (played.clip.find(clip) != std::string::npos) frames.push_back(played.frame);
        }
        return frames;
    }

    std::vector<int> results;
};
