#pragma once
#include "game/services/sdk/AdPresenter.hpp"

class AdOverlay;

// Plays the stand-in ads on screen: a banner strip at the bottom, a full-screen interstitial with
// a close button, and a rewarded video with a visible countdown that the player may close early
// (no reward) or watch to the end (reward, then it closes by itself).
class ScreenAdPresenter : public AdPresenter {
public:
    void ShowBanner() override;
    void HideBanner() override;
    bool BannerShown() const override;
    void ShowInterstitial(std::function<void()> closed) override;
    void ShowRewardedVideo(VideoCallbacks callbacks) override;

private:
    static AdOverlay& Overlay();
};
