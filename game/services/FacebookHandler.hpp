#pragma once
#include <memory>

#include "game/services/SocialNetwork.hpp"
#include "game/services/SocialType.hpp"
#include "game/services/sdk/SocialSdk.hpp"

class SocialManager;

// The FACEBOOK network on the social SDK in use. Only its start-up and the application's resume
// are reached by the game today; a login is never started by the game, so the other operations
// only act for a player the SDK already has logged in.
class FacebookHandler : public SocialNetwork {
public:
    static constexpr const char* PRODUCT_NAME = "Bricklands";
    static constexpr int MAX_INVITE_RECIPIENTS = 50;
    static constexpr const char* FRIENDS_QUERY =
        "/me/invitable_friends?limit=5000&fields=id,name,picture.width(100).height(100).type(normal)";

    explicit FacebookHandler(SocialManager& manager);

    std::string AccessToken() const override;
    bool IsLoggedIn() const override;
    void SocialInit() override;
    void SocialLogin() override;
    void SocialLogout() override;
    void NotifyPause(bool pauseStatus) override;
    void CheckPublishPermission(std::function<void(bool)> onGetFinishPermission) override;
    void Publish(const std::string& content, const std::string& url, std::function<void(bool)> onShareComplete) override;
    using SocialNetwork::InviteFriend;
    void InviteFriend(const std::string& message, SocialSdk::Callback callback);
    void InviteFriend(const std::string& message, const std::vector<std::string>& toIds, SocialSdk::Callback callback);
    void GetFriends(SocialSdk::Callback callback);
    void GetAppLink();
    void OnLoginCompleted(bool isSuccess);

    // The publish permission in a permission answer: the "publish_actions" member of the first
    // element of its "data" list; false for no answer, an empty one or one that cannot be read.
    static bool PublishPermissionOf(const std::optional<std::string>& result);

    SocialType type = SocialType::FACEBOOK;
    std::function<void(bool)> callbackGetPermission;

private:
    void OnPermissionAnswer(const SocialSdk::Result& result);
    // Wraps work for an SDK callback so that nothing runs once this handler is gone.
    template <typename F>
    auto WhileAlive(F work);
    SocialSdk::Callback Guarded(SocialSdk::Callback callback);

    SocialManager& manager_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
