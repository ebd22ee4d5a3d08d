/*
 * Draws test ads with the game's own UI, on one canvas that survives scene changes: a banner strip
 * and at most one full-screen panel. MakePanel builds the panel for an interstitial or a video and
 * EndFullScreen removes it. A video ends in Update with a reward once its time is up, or in
 * CloseClicked without one. Callbacks are moved out of the members before they run, so they may
 * open the next ad.
 */
#include "game/services/sdk/AdOverlay.hpp"

#include <cmath>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FocusGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace {
constexpr engine::Color SHADE{0.02f, 0.03f, 0.08f, 0.92f};
constexpr engine::Color STRIP{0.1f, 0.1f, 0.14f, 0.95f};
constexpr float BANNER_HEIGHT = 90;

// Anchors are fractions of the parent. Where both are equal, size is the child's own size; where
// they differ the child stretches between them and size is added, so anchors {0, 0} and {1, 1}
// with size {0, 0} fill the parent.
engine::GameObject* Child(engine::GameObject& parent, const char* name, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                          engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject* o = parent.runtime().CreateObject(name, &parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return o;
}

// The label covers its parent with centred text, so position is an offset from the middle. It
// takes no pointer input, which leaves clicks to the images.
engine::Text* Label(engine::GameObject& parent, const std::string& text, float size, engine::Vec2 position) {
    engine::GameObject* o = Child(parent, "Text", {0, 0}, {1, 1}, position, {0, 0});
    auto* label = o->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = engine::Text::Anchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}
}  // namespace

// Looks for an existing overlay first and builds the root only when there is none, so repeated
// calls share one banner and one panel.
AdOverlay& AdOverlay::Get() {
    engine::Runtime& runtime = engine::Runtime::Current();
    auto found = runtime.FindObjectsOfType<AdOverlay>(true);
    if (!found.empty()) return *found.front();
    engine::GameObject* root = runtime.CreateObject("AdOverlay");
    runtime.DontDestroyOnLoad(root);
    root->AddComponent<engine::Canvas>()->sortingOrder = SORTING_ORDER;
    auto* rect = root->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    return *root->AddComponent<AdOverlay>();
}

void AdOverlay::SetBanner(bool shown) {
    if (!shown) {
        if (banner_.Get()) gameObject()->runtime().Destroy(banner_.Get());
        banner_.Reset();
        return;
    }
    if (banner_.Get()) return;
    // Stretched along the bottom edge. With a centred pivot, raising the strip by half its height,
    // 45 of 90, rests its lower side on the edge.
    engine::GameObject* strip = Child(*gameObject(), "Banner", {0, 0}, {1, 0}, {0, BANNER_HEIGHT / 2}, {0, BANNER_HEIGHT});
    strip->AddComponent<engine::Image>()->color = STRIP;
    Label(*strip, "AD  -  Bricklands test banner", 28, {0, 0});
    banner_ = strip;
}

bool AdOverlay::BannerShown() const { return banner_.Get() != nullptr; }

engine::GameObject* AdOverlay::MakePanel(const char* name) {
    // Removes the panel still open, so two full-screen ads never lie on top of each other.
    EndFullScreen();
    engine::GameObject* panel = Child(*gameObject(), name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    panel->AddComponent<engine::Image>()->color = SHADE;  // also takes every pointer: the game is covered
    // Pinned to the top right corner: a centre 70 units in and a half width of 48 leave a margin
    // of 22.
    engine::GameObject* close = Child(*panel, "ButtonClose", {1, 1}, {1, 1}, {-70, -70}, {96, 96});
    close->AddComponent<engine::Image>()->SetSprite("Images/bt-close");
    auto* button = close->AddComponent<engine::Button>();
    // The keys and a gamepad reach the close button too.
    panel->AddComponent<engine::FocusGroup>()->firstSelected = close;
    // The button holds only a weak handle, so a click after the overlay is gone does nothing.
    engine::Weak<AdOverlay> self(this);
    button->onClick.AddListener([self] {
        if (AdOverlay* overlay = self.Get()) overlay->CloseClicked();
    });
    fullScreen_ = panel;
    return panel;
}

void AdOverlay::ShowInterstitial(std::function<void()> closed) {
    engine::GameObject* panel = MakePanel("Interstitial");
    Label(*panel, "AD", 96, {0, 80});
    Label(*panel, "A full-screen ad would play here.", 32, {0, -40});
    interstitialClosed_ = std::move(closed);
}

void AdOverlay::ShowVideo(double seconds, AdPresenter::VideoCallbacks callbacks) {
    engine::GameObject* panel = MakePanel("RewardedVideo");
    Label(*panel, "REWARDED VIDEO", 64, {0, 120});
    Label(*panel, "Watch to the end for your reward.", 30, {0, 40});
    countdown_ = Label(*panel, "", 80, {0, -80});
    video_ = std::move(callbacks);
    videoShowing_ = true;
    videoLeft_ = seconds;
    // Called last, when the panel, the countdown and the remaining time are already in place.
    if (video_.started) video_.started();
}

bool AdOverlay::VideoShowing() const { return videoShowing_; }

void AdOverlay::Update() {
    if (!videoShowing_) return;
    videoLeft_ -= engine::Runtime::FIXED_DELTA;  // unscaled: the video plays while the game stands
    // Rounded up, so 4.2 seconds left reads 5 and half a second left reads 1.
    if (engine::Text* t = countdown_.Get()) t->text = std::to_string(static_cast<int>(std::ceil(std::max(0.0, videoLeft_))));
    if (videoLeft_ > 1e-9) return;  // frames of 1/60 s add up to whole seconds only within rounding
    // Callbacks and flag are cleared before anything is called; a new video started from a
    // callback would otherwise lose its state to the one that is ending.
    auto callbacks = std::move(video_);
    videoShowing_ = false;
    EndFullScreen();
    // The reward comes before the close, so a receiver that settles the outcome at closing already
    // knows of it.
    if (callbacks.rewarded) callbacks.rewarded();
    if (callbacks.closed) callbacks.closed();
}

void AdOverlay::CloseClicked() {
    if (videoShowing_) {
        auto callbacks = std::move(video_);
        videoShowing_ = false;
        EndFullScreen();
        if (callbacks.closed) callbacks.closed();  // closed early: no reward
        return;
    }
    auto closed = std::move(interstitialClosed_);
    // A moved-from std::function has no guaranteed content, so it is emptied explicitly to keep a
    // later close from running it again.
    interstitialClosed_ = nullptr;
    EndFullScreen();
    if (closed) closed();
}

// Removes only what is on screen. The callers deal with the callbacks and videoShowing_, and with
// no panel open the call has no visible effect.
void AdOverlay::EndFullScreen() {
    if (fullScreen_.Get()) gameObject()->runtime().Destroy(fullScreen_.Get());
    fullScreen_.Reset();
}
