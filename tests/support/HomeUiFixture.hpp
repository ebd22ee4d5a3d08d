#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/ui/RectTransform.hpp"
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

// The home screen loaded on a fresh installation, with stand-in ads that load in a quarter second
// and whose rewarded videos last one second. Buttons are pressed through the pointer path.
class HomeUiFixture : public UiFixture {
protected:
    HomeUiFixture() {
        StandInAdSettings::Current() = {};
        StandInAdSettings::Current().loadSeconds = 0.25;
        StandInAdSettings::Current().videoSeconds = 1;
        AdSdks::UseNetwork(std::make_unique<StandInAdNetwork>());
        AdSdks::UseMediation(std::make_unique<StandInMediation>());
        AdPresenter::Use(std::make_unique<AutoAdPresenter>());
    }
    ~HomeUiFixture() override {
        engine::Platform::SetForceOffline(false);
        StandInAdSettings::Current() = {};
    }

    void LoadHome(int frames = 30) {
        runtime->scenes().LoadSceneAsync("HOME");
        Steps(frames);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // A press and release at the middle of the button, in one frame.
    void Click(BaseButton* button) {
        ASSERT_NE(button, nullptr);
        const engine::ScreenRect r = button->GetComponent<engine::RectTransform>()->GetScreenRect();
        const engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
        Frame([at] {
            engine::Input::TouchDown(0, at);
            engine::Input::TouchUp(0, at);
        });
    }
    template <typename Field>
    void Click(Field& field) {
        Click(field.Get());
    }
    void PressBack() {
        Frame([] { engine::Input::PressKey(engine::Key::Escape); });
        Frame([] { engine::Input::ReleaseKey(engine::Key::Escape); });
    }
    // Plays frames until a requested rewarded video has ended (load, one second, close).
    void WatchVideo() { Steps(120); }
    void VideosEndEarly() { StandInAdSettings::Current().viewer = StandInAdSettings::Viewer::CLOSE_EARLY; }

    std::string ToastText() {
        if (runtime->FindObjectsOfType<ToastPrefab>().empty()) return {};
        const engine::Text* text = ToastPrefab::Instance()->textContent.Get();
        return text ? text->text : std::string{};
    }
    template <typename View>
    View* Open() {
        const auto views = runtime->FindObjectsOfType<View>();
        return views.empty() ? nullptr : views.front();
    }
    static std::string TextOf(const engine::Weak<engine::Text>& field) {
        const engine::Text* text = field.Get();
        return text ? text->text : "<no text>";
    }

    std::vector<std::optional<int>> results;
    // A callback that keeps every report.
    auto Recorder() {
        return [this](std::optional<int> r) { results.push_back(r); };
    }
};
