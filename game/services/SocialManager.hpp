#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/framework/Singleton.hpp"
#include "game/services/ListenerList.hpp"
#include "game/services/SocialType.hpp"

class FacebookHandler;
class GoogleHandler;
class ISocialNetwork;

// The social-network service: the start-up chain initialises the FACEBOOK network, and the
// application's pause and resume are reported to it. Login, publishing and invitations are here
// for the screens that will use them.
class SocialManager : public Singleton<SocialManager> {
public:
    SocialManager();
    ~SocialManager() override;

    void Init() override {}
    void OnApplicationPause(bool pauseStatus) override;

    void InitSocial();
    // FACEBOOK's network for FACEBOOK, the empty GOOGLE network for every other value.
    ISocialNetwork& GetSocialNetwork(SocialType type);
    void SocialLogin(SocialType type, std::function<void(SocialType, bool, std::string)> onLoginCompleteListener);
    void SocialLogout();
    void SocialLogout(SocialType type);
    void checkPublishPermission(SocialType type, std::function<void(bool)> action);
    void SetOnLoginComplete(SocialType type, bool value);
    void DispathAccessTokenNotFound(SocialType type);
    void DispathInitComplete(SocialType type);
    void GetAppLink();

    std::unique_ptr<FacebookHandler> facebook;
    std::unique_ptr<GoogleHandler> google;
    ListenerList<SocialType> onInitComplete;
    // The network, whether the login succeeded, and its access token.
    ListenerList<SocialType, bool, std::string> onLoginComplete;
    ListenerList<SocialType> onAccessTokenNotFound;
    ListenerList<SocialType> onLogout;
};
