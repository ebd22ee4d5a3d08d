#pragma once
#include <string>

#include "game/services/sdk/AttributionSdk.hpp"

// Our own install-attribution SDK for machines without the real one: every call goes to the
// SdkEventLog. The developer key is never written out, only whether one was given and its length.
// An install seen by nobody else has no conversion data, so none is delivered.
class StandInAttribution : public AttributionSdk {
public:
    static constexpr const char* SDK_NAME = "attribution";

    void SetAppId(const std::string& appId) override;
    void StartWithKey(const std::string& devKey) override;
    void SetConversionDataReceiver(const std::string& objectName) override;
    void RequestConversionData() override;
    void TrackAppLaunch() override;

    std::string appId;
    std::string conversionDataReceiver;
    bool started = false;
    int appLaunches = 0;

private:
    bool Started(const char* what) const;
};
