#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/services/sdk/SocialSdk.hpp"

// Our own social SDK for machines without the real one. It initialises after a moment, answers
// requests after a moment from the responses set here, and shows its own screen only when asked
// (ShowOwnScreen / HideOwnScreen), as a real SDK does for its dialogs. Nobody is logged in unless
// a test says so. Every call is written to the debug log.
class StandInSocial : public SocialSdk {
public:
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) override;
    void ActivateApp() override;
    bool IsLoggedIn() const override { return loggedIn; }
    std::string AccessToken() const override { return accessToken; }
    void LogOut() override;
    void GraphGet(const std::string& query, Callback callback) override;
    void FeedShare(const std::string& link, const std::string& description, Callback callback) override;
    void AppRequest(const AppRequestArgs& request, Callback callback) override;
    void GetAppLink(Callback callback) override;

    // The SDK's own screen covers the game, or is gone again; only once initialised.
    void ShowOwnScreen();
    void HideOwnScreen();
    bool OwnScreenShown() const { return ownScreenShown_; }

    double initSeconds = 0.5;
    double answerSeconds = 0.25;
    int activations = 0;
    bool loggedIn = false;
    std::string accessToken;
    // Graph answers by query; a query without one answers no result.
    std::map<std::string, std::optional<std::string>> graphResponses;
    std::vector<std::string> graphQueries;
    std::vector<AppRequestArgs> appRequests;
    std::string shareError;
    std::string appLinkUrl;

private:
    void Answer(Callback callback, Result result);
    void SetOwnScreen(bool shown);

    bool initialized_ = false;
    bool initializing_ = false;
    bool ownScreenShown_ = false;
    int requests_ = 0;
    std::vector<std::function<void()>> initWaiting_;
    std::function<void(bool)> onHideGame_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
