#pragma once
#include <functional>
#include <memory>

// Shows what the stand-in ad SDKs play: a banner strip, a full-screen interstitial and a rewarded
// video with its countdown. The automatic presenter (headless runs, tests) ends every ad by the
// settings; the on-screen one lets the player close them.
class AdPresenter {
public:
    struct VideoCallbacks {
        std::function<void()> started;
        std::function<void()> rewarded;
        std::function<void()> closed;
    };
    virtual ~AdPresenter() = default;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool BannerShown() const = 0;
    virtual void ShowInterstitial(std::function<void()> closed) = 0;
    virtual void ShowRewardedVideo(VideoCallbacks callbacks) = 0;

    static AdPresenter& Current();
    static void Use(std::unique_ptr<AdPresenter> presenter);
};

class AutoAdPresenter : public AdPresenter {
public:
    void ShowBanner() override { bannerShown_ = true; }
    void HideBanner() override { bannerShown_ = false; }
    bool BannerShown() const override { return bannerShown_; }
    void ShowInterstitial(std::function<void()> closed) override;
    void ShowRewardedVideo(VideoCallbacks callbacks) override;

private:
    bool bannerShown_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
