#pragma once
#include <functional>
#include <optional>
#include <string>

// One social network as the game sees it.
class ISocialNetwork {
public:
    virtual ~ISocialNetwork() = default;
    // Empty when there is no access token.
    virtual std::string AccessToken() const = 0;
    // None until a login has told who the player is.
    virtual const std::optional<std::string>& UserId() const = 0;
    virtual void SetUserId(std::optional<std::string> userId) = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void SocialInit() = 0;
    virtual void SocialLogin() = 0;
    virtual void SocialLogout() = 0;
    virtual void NotifyPause(bool pauseStatus) = 0;
    virtual void CheckPublishPermission(std::function<void(bool)> onGetFinishPermission) = 0;
    virtual void Publish(const std::string& content, const std::string& url, std::function<void(bool)> onShareComplete) = 0;
};
