#pragma once
#include "game/framework/Singleton.hpp"

// The social-network service.
class SocialManager : public Singleton<SocialManager> {
public:
    void Init() override {}
    void InitSocial();
};
