#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the game asks of a social-network SDK. It starts itself, can cover the game with a screen
// of its own, and answers every request later; all of its callbacks arrive on the main thread.
// There is no login operation: the game never starts one.
class SocialSdk {
public:
    struct Result {
        std::optional<std::string> raw;  // the answer's JSON text; none when nothing came back
        std::string error;               // empty when the call succeeded
        std::string url;                 // app-link answers: the link that opened the game
    };
    using Callback = std::function<void(const Result&)>;

    struct AppRequestArgs {
        std::string message;
        std::vector<std::string> to;
        std::vector<std::string> filters;
        std::string data;
        std::optional<int> maxRecipients;
        std::string title;
    };

    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    // onHideGame gets false while the SDK's own screen covers the game and true when it is gone.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) = 0;
    virtual void ActivateApp() = 0;
    virtual bool IsLoggedIn() const = 0;
    // Empty when there is no access token.
    virtual std::string AccessToken() const = 0;
    virtual void LogOut() = 0;
    virtual void GraphGet(const std::string& query, Callback callback) = 0;
    virtual void FeedShare(const std::string& link, const std::string& description, Callback callback) = 0;
    virtual void AppRequest(const AppRequestArgs& request, Callback callback) = 0;
    virtual void GetAppLink(Callback callback) = 0;
};
