/*
 * Imitates a social SDK from settable fields: each request is logged, its result is built at once,
 * and Answer passes it to the callback through SdkTimer after answerSeconds. Init takes
 * initSeconds and queues callers until the start is done. Requests do not check initialized_,
 * while the own screen does.
 */
#include "game/services/sdk/StandInSocial.hpp"

#include <nlohmann/json.hpp>

#include "game/framework/AppUtils.hpp"
#include "game/services/sdk/SdkTimer.hpp"

namespace {
void Say(const std::string& what) { AppUtils::Log("Social SDK (stand-in): " + what); }
}  // namespace

void StandInSocial::Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) {
    // The latest screen callback wins; a start that brings none keeps the one there is.
    if (onHideGame) onHideGame_ = std::move(onHideGame);
    if (initialized_) {
        Say("already initialised");
        if (onInitComplete) onInitComplete();
        return;
    }
    // A second call while the first is under way waits for the same start.
    if (onInitComplete) initWaiting_.push_back(std::move(onInitComplete));
    if (initializing_) return;
    initializing_ = true;
    Say("initialising");
    // The flags change before the waiting callbacks run, so a callback that calls Init again is
    // answered at once instead of joining the queue.
    SdkTimer::After(initSeconds, alive_, [this] {
        initializing_ = false;
        initialized_ = true;
        Say("initialised");
        // Moving the list out lets the loop run over a local vector; clear() then gives the
        // moved-from member a known empty state.
        auto waiting = std::move(initWaiting_);
        initWaiting_.clear();
        for (auto& done : waiting) done();
    });
}

void StandInSocial::ActivateApp() {
    ++activations;
    Say("app activated (" + std::to_string(activations) + ")");
}

void StandInSocial::LogOut() {
    Say("logged out");
    loggedIn = false;
    accessToken.clear();
}

// The result is fixed when the request is made, so changing graphResponses or shareError during
// the delay does not alter it.
void StandInSocial::Answer(Callback callback, Result result) {
    SdkTimer::After(answerSeconds, alive_, [callback = std::move(callback), result = std::move(result)] {
        if (callback) callback(result);
    });
}

void StandInSocial::GraphGet(const std::string& query, Callback callback) {
    Say("graph request " + query);
    graphQueries.push_back(query);
    Result result;
    // An entry holding nullopt still counts as found: raw stays without text and no error is set.
    if (auto found = graphResponses.find(query); found != graphResponses.end()) {
        result.raw = found->second;
    } else {
        result.error = "no answer for " + query;
    }
    Answer(std::move(callback), std::move(result));
}

void StandInSocial::FeedShare(const std::string& link, const std::string& description, Callback callback) {
    Say("feed share " + link + " \"" + description + "\"");
    Result result;
    result.error = shareError;
    // The counter is shared with AppRequest: a first share gets postId "1", an app request after
    // it "2". A failed share uses no number.
    if (shareError.empty()) result.raw = nlohmann::json{{"postId", std::to_string(++requests_)}}.dump();
    Answer(std::move(callback), std::move(result));
}

void StandInSocial::AppRequest(const AppRequestArgs& request, Callback callback) {
    Say("app request \"" + request.message + "\" titled \"" + request.title + "\"");
    appRequests.push_back(request);
    const nlohmann::json answer = {{"request", std::to_string(++requests_)}, {"to", request.to}};
    Answer(std::move(callback), Result{answer.dump(), "", ""});
}

void StandInSocial::GetAppLink(Callback callback) {
    Say("app link asked");
    Result result;
    result.url = appLinkUrl;
    Answer(std::move(callback), std::move(result));
}

void StandInSocial::ShowOwnScreen() { SetOwnScreen(true); }

void StandInSocial::HideOwnScreen() { SetOwnScreen(false); }

void StandInSocial::SetOwnScreen(bool shown) {
    if (!initialized_) {
        Say("not initialised, no screen of its own to show");
        return;
    }
    if (ownScreenShown_ == shown) return;
    ownScreenShown_ = shown;
    Say(shown ? "own screen shown" : "own screen hidden");
    // The callback receives whether the game shows, hence the negation.
    if (onHideGame_) onHideGame_(!shown);
}
