/*
 * Forwards ad requests to the overlay, which is looked up on every call, so no reference is kept
 * here that could outlast a runtime. The video length comes from the settings, but their viewer
 * mode is not consulted.
 */
#include "game/services/sdk/ScreenAdPresenter.hpp"

#include "game/services/sdk/AdOverlay.hpp"
#include "game/services/sdk/StandInAdSettings.hpp"

AdOverlay& ScreenAdPresenter::Overlay() { return AdOverlay::Get(); }

void ScreenAdPresenter::ShowBanner() { Overlay().SetBanner(true); }
void ScreenAdPresenter::HideBanner() { Overlay().SetBanner(false); }
bool ScreenAdPresenter::BannerShown() const { return Overlay().BannerShown(); }

void ScreenAdPresenter::ShowInterstitial(std::function<void()> closed) { Overlay().ShowInterstitial(std::move(closed)); }

void ScreenAdPresenter::ShowRewardedVideo(VideoCallbacks callbacks) {
    Overlay().ShowVideo(StandInAdSettings::Current().videoSeconds, std::move(callbacks));
}
