/*
 * Connects the game to the social SDK: start-up, login, permissions, sharing, invitations and
 * friends. Requests are answered later through callbacks, and each callback is wrapped so that it
 * does nothing once this handler is gone. Start-up and login results go on to the SocialManager,
 * while other answers go to the caller's own callback. A login also fetches the user id, which the
 * permission check needs.
 */
#include "game/services/FacebookHandler.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/services/SocialManager.hpp"
#include "game/services/sdk/SocialSdks.hpp"

namespace {
SocialSdk& Sdk() { return SocialSdks::Current(); }
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// A member's value read as a switch: true, a non-zero number or the text "true".
bool AsSwitch(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    // The text must match exactly, so "True" or "1" counts as off.
    if (value.is_string()) return value.get<std::string>() == "true";
    return false;
}
}  // namespace

FacebookHandler::FacebookHandler(SocialManager& manager) : manager_(manager) {}

// Wraps work so that it runs only while this handler exists. The lambda holds a weak pointer to
// alive_, which expires with the handler; without it, a late answer would use a dangling this.
template <typename F>
auto FacebookHandler::WhileAlive(F work) {
    return [alive = std::weak_ptr<int>(alive_), work = std::move(work)](auto&&... args) {
        if (!alive.expired()) work(std::forward<decltype(args)>(args)...);
    };
}

// Does the same for a caller's callback, and also allows an empty one, which would throw if
// called.
SocialSdk::Callback FacebookHandler::Guarded(SocialSdk::Callback callback) {
    return WhileAlive([callback = std::move(callback)](const SocialSdk::Result& result) {
        if (callback) callback(result);
    });
}

std::string FacebookHandler::AccessToken() const { return Sdk().AccessToken(); }

bool FacebookHandler::IsLoggedIn() const { return Sdk().IsLoggedIn(); }

void FacebookHandler::SocialInit() {
    // An SDK that is already up is only activated, and the manager is not told again.
    if (Sdk().IsInitialized()) {
        Sdk().ActivateApp();
        return;
    }
    Sdk().Init(WhileAlive([this] {
                   AppUtils::Log("FB Init completed");
                   manager_.DispathInitComplete(type);
               }),
               WhileAlive([](bool isGameShown) {
                   Sdk().ActivateApp();
                   // The game stands still while the SDK's screen covers it.
                   engine::Time::SetTimeScale(isGameShown ? 1 : 0);
               }));
}

void FacebookHandler::NotifyPause(bool pauseStatus) {
    // Only the return from a pause matters here.
    if (pauseStatus) return;
    if (Sdk().IsInitialized()) {
        Sdk().ActivateApp();
        return;
    }
    // Unlike SocialInit, this start does not report to the manager and leaves the time scale
    // alone.
    Sdk().Init(WhileAlive([] { Sdk().ActivateApp(); }), nullptr);
}

void FacebookHandler::SocialLogin() {
    // Only a player whom the SDK already has logged in is taken up; no login is started here.
    if (IsLoggedIn()) OnLoginCompleted(IsLoggedIn());
}

void FacebookHandler::OnLoginCompleted(bool isSuccess) {
    AppUtils::Log(std::string("FB Login: ") + TrueFalse(isSuccess));
    if (!isSuccess) {
        manager_.SetOnLoginComplete(type, false);
        return;
    }
    // Being logged in without a token is reported as its own case, and no id is asked for.
    if (AccessToken().empty()) {
        manager_.DispathAccessTokenNotFound(type);
        return;
    }
    Sdk().GraphGet("me", WhileAlive([this](const SocialSdk::Result& result) {
        if (result.raw && !result.raw->empty()) {
            // The last argument turns exceptions off: broken JSON gives a discarded value, which
            // is not an object and so ends in the warning below.
            const auto me = nlohmann::json::parse(*result.raw, nullptr, false);
            const auto id = me.is_object() ? me.find("id") : me.end();
            if (me.is_object() && id != me.end() && id->is_string()) {
                SetUserId(id->get<std::string>());
            } else {
                engine::Log::Warning("FacebookHandler: no id in the answer to \"me\": " + *result.raw);
            }
        }
        // Reached with or without an id, so a successful login does not promise that UserId() is
        // set.
        manager_.SetOnLoginComplete(type, true);
    }));
}

void FacebookHandler::SocialLogout() {
    if (IsLoggedIn()) Sdk().LogOut();
}

void FacebookHandler::CheckPublishPermission(std::function<void(bool)> onGetFinishPermission) {
    // Without an id there is nobody to ask about, so the answer is no, given before this call
    // returns.
    if (!UserId()) {
        if (onGetFinishPermission) onGetFinishPermission(false);
        return;
    }
    AppUtils::Log("Social id " + *UserId());
    // There is one slot, so a newer request replaces the callback of one still waiting.
    callbackGetPermission = std::move(onGetFinishPermission);
    Sdk().GraphGet("/" + *UserId() + "/permissions",
                   WhileAlive([this](const SocialSdk::Result& result) { OnPermissionAnswer(result); }));
}

// Reads the permission from the first entry of "data" only: {"data":[{"publish_actions":1}]} gives
// true. A missing, empty, unreadable or differently shaped answer counts as not granted.
bool FacebookHandler::PublishPermissionOf(const std::optional<std::string>& result) {
    if (!result) {
        AppUtils::Log("Fb response is null");
        return false;
    }
    if (result->empty()) return false;
    const auto answer = nlohmann::json::parse(*result, nullptr, false);
    if (answer.is_discarded()) {
        engine::Log::Warning("FacebookHandler: unreadable permission answer: " + *result);
        return false;
    }
    if (!answer.is_object() || answer.empty()) return false;
    const auto data = answer.find("data");
    if (data == answer.end() || !data->is_array() || data->empty() || !data->front().is_object()) return false;
    const auto& first = data->front();
    const auto publish = first.find("publish_actions");
    return publish != first.end() && AsSwitch(*publish);
}

void FacebookHandler::OnPermissionAnswer(const SocialSdk::Result& result) {
    const bool granted = PublishPermissionOf(result.raw);
    // Copied first: the answer may ask for the permission again.
    auto callback = callbackGetPermission;
    if (callback) callback(granted);
}

void FacebookHandler::Publish(const std::string& content, const std::string& url,
                              std::function<void(bool)> onShareComplete) {
    Sdk().FeedShare(url, content, WhileAlive([onShareComplete](const SocialSdk::Result& result) {
        // The share counts as done when the answer carries no error text.
        if (onShareComplete) onShareComplete(result.error.empty());
    }));
}

void FacebookHandler::InviteFriend(const std::string& message, SocialSdk::Callback callback) {
    // Returns without calling the callback, so a caller must not wait for it when nobody is logged
    // in.
    if (!IsLoggedIn()) return;
    SocialSdk::AppRequestArgs request;
    request.message = message;
    request.filters = {"app_non_users"};
    request.maxRecipients = MAX_INVITE_RECIPIENTS;
    request.title = PRODUCT_NAME;
    Sdk().AppRequest(request, Guarded(std::move(callback)));
}

// Invites the given people, so it needs neither the filter nor the recipient limit of the other
// form.
void FacebookHandler::InviteFriend(const std::string& message, const std::vector<std::string>& toIds,
                                   SocialSdk::Callback callback) {
    SocialSdk::AppRequestArgs request;
    request.message = message;
    request.to = toIds;
    request.title = PRODUCT_NAME;
    Sdk().AppRequest(request, Guarded(std::move(callback)));
}

void FacebookHandler::GetFriends(SocialSdk::Callback callback) {
    if (!IsLoggedIn()) return;
    Sdk().GraphGet(FRIENDS_QUERY, Guarded(std::move(callback)));
}

void FacebookHandler::GetAppLink() {
    Sdk().GetAppLink(WhileAlive([](const SocialSdk::Result& result) {
        if (result.url.empty()) return;
        const auto query = result.url.find('?');
        // The search starts at the question mark, so the same text earlier in the path does not
        // count.
        const bool hasRequests =
            query != std::string::npos && result.url.find("request_ids", query) != std::string::npos;
        AppUtils::Log(std::string("FB app link: ") + result.url + (hasRequests ? " (with request_ids)" : ""));
    }));
}
