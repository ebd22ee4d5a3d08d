#pragma once
#include <utility>

#include "game/services/ISocialNetwork.hpp"

// The part every network shares: who the player is, and an invitation that needs nothing more.
class SocialNetwork : public ISocialNetwork {
public:
    const std::optional<std::string>& UserId() const override { return userId_; }
    void SetUserId(std::optional<std::string> userId) override { userId_ = std::move(userId); }
    virtual void InviteFriend() {}

private:
    std::optional<std::string> userId_;
};
