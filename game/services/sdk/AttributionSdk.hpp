#pragma once
#include <string>

// What the game asks of an install-attribution SDK.
class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    virtual void SetAppId(const std::string& appId) = 0;
    virtual void StartWithKey(const std::string& devKey) = 0;
    // Install-conversion data goes to the game object of that name.
    virtual void SetConversionDataReceiver(const std::string& objectName) = 0;
    virtual void RequestConversionData() = 0;
    virtual void TrackAppLaunch() = 0;
};
