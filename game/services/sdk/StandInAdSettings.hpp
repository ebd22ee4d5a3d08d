#pragma once

// How the stand-in ad SDKs behave: whether loads fill, how long they take, how long a rewarded
// video lasts and who decides how it ends. Tests set these to force each path.
struct StandInAdSettings {
    enum class Viewer {
        WATCH_TO_END,  // the video plays to its end: reward, then close
        CLOSE_EARLY,   // closed at half time: no reward
        PLAYER,        // the on-screen overlay lets the player decide
    };
    double fillRate = 1.0;  // 0..1: the share of loads that fill
    double loadSeconds = 0.5;
    double videoSeconds = 5.0;
    double interstitialSeconds = 2.0;  // until an unattended interstitial closes itself
    Viewer viewer = Viewer::WATCH_TO_END;

    static StandInAdSettings& Current();
};
