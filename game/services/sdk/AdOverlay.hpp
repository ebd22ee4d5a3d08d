#pragma once
#include <functional>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Weak.hpp"
#include "game/services/sdk/AdPresenter.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The stand-in ads' own screen layer: a canvas above everything that survives scene changes. Its
// countdown runs on unscaled time, so it goes on while the game is paused.
class AdOverlay : public engine::Behaviour {
public:
    static constexpr int SORTING_ORDER = 1000;

    // The overlay of the current runtime, made on first use.
    static AdOverlay& Get();

    void SetBanner(bool shown);
    bool BannerShown() const;
    void ShowInterstitial(std::function<void()> closed);
    void ShowVideo(double seconds, AdPresenter::VideoCallbacks callbacks);
    // The close button of the open interstitial or video (the player's click).
    void CloseClicked();
    bool VideoShowing() const;

    void Update() override;

private:
    engine::GameObject* MakePanel(const char* name);
    void EndFullScreen();

    engine::Weak<engine::GameObject> banner_;
    engine::Weak<engine::GameObject> fullScreen_;
    engine::Weak<engine::Text> countdown_;
    std::function<void()> interstitialClosed_;
    AdPresenter::VideoCallbacks video_;
    bool videoShowing_ = false;
    double videoLeft_ = 0;
};
