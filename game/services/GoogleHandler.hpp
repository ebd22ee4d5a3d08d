#pragma once
#include "game/services/SocialNetwork.hpp"

// The second network: nothing of it is connected in this game, so every operation is empty.
class GoogleHandler : public SocialNetwork {
public:
    std::string AccessToken() const override { return ""; }
    bool IsLoggedIn() const override { return false; }
    void SocialInit() override;
    void SocialLogin() override {}
    void SocialLogout() override {}
    void NotifyPause(bool) override {}
    void CheckPublishPermission(std::function<void(bool)>) override {}
    void Publish(const std::string&, const std::string&, std::function<void(bool)>) override {}
};
