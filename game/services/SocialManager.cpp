/*
 * Routes social calls to the network chosen by SocialType and spreads the results to the listener
 * lists. Start-up, pause and app-link calls go to the FACEBOOK handler directly, while login,
 * logout and permission checks go through GetSocialNetwork.
 */
#include "game/services/SocialManager.hpp"

#include <exception>

#include "engine/core/Log.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/services/FacebookHandler.hpp"
#include "game/services/GoogleHandler.hpp"

// The FACEBOOK handler receives this manager while it is still being built. The listener lists are
// declared after the handlers and do not exist yet, so the handler must not raise events from its
// constructor.
SocialManager::SocialManager()
    : facebook(std::make_unique<FacebookHandler>(*this)), google(std::make_unique<GoogleHandler>()) {}

SocialManager::~SocialManager() = default;

void SocialManager::InitSocial() {
    try {
        facebook->SocialInit();
    } catch (const std::exception& e) {
        // A failing SDK start is logged and goes no further, so the caller's start-up continues.
        engine::Log::Error(std::string("SocialManager: ") + e.what());
    }
}

void SocialManager::OnApplicationPause(bool pauseStatus) {
    AppUtils::Log(std::string("SocialManager: pauseStatus=") + (pauseStatus ? "True" : "False"));
    facebook->NotifyPause(pauseStatus);
}

ISocialNetwork& SocialManager::GetSocialNetwork(SocialType type) {
    if (type == SocialType::FACEBOOK) return *facebook;
    return *google;
}

void SocialManager::SocialLogin(SocialType type,
                                std::function<void(SocialType, bool, std::string)> onLoginCompleteListener) {
    // Added before the login starts, so that a login completing at once still reaches the
    // listener.
    onLoginComplete.Add(std::move(onLoginCompleteListener));
    GetSocialNetwork(type).SocialLogin();
}

void SocialManager::SocialLogout() {
    SocialLogout(SocialType::FACEBOOK);
    SocialLogout(SocialType::GOOGLE);
}

void SocialManager::SocialLogout(SocialType type) {
    // Listeners are told first, while the network still has its login.
    onLogout.Invoke(type);
    GetSocialNetwork(type).SocialLogout();
}

void SocialManager::checkPublishPermission(SocialType type, std::function<void(bool)> action) {
    // On a refusal the new login is only started, not awaited: action receives false for this
    // check, whatever the login brings later.
    GetSocialNetwork(type).CheckPublishPermission([this, type, action = std::move(action)](bool granted) {
        if (!granted) {
            // Asking again for the permission starts from a fresh login.
            ISocialNetwork& network = GetSocialNetwork(type);
            if (!network.AccessToken().empty()) network.SocialLogout();
            network.SocialLogin();
        }
        if (action) action(granted);
    });
}

void SocialManager::SetOnLoginComplete(SocialType type, bool value) {
    // Both networks exist for the service's whole life, so every type has its network.
    onLoginComplete.Invoke(type, value, GetSocialNetwork(type).AccessToken());
}

void SocialManager::DispathAccessTokenNotFound(SocialType type) { onAccessTokenNotFound.Invoke(type); }

void SocialManager::DispathInitComplete(SocialType type) { onInitComplete.Invoke(type); }

void SocialManager::GetAppLink() { facebook->GetAppLink(); }
