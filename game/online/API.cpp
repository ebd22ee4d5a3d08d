/*
 * Sends HTTP requests through one client owned by a singleton and turns each JSON object answer
 * into a flat map of texts. Request gives the client a lambda that runs Complete, which drops
 * failed or malformed answers before they reach the caller's callback.
 */
#include "game/online/API.hpp"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/net/HttpClient.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/Singleton.hpp"

namespace {
// Owns the HTTP client for the runtime, so answers are handed to a main thread that still exists
// and pending requests are abandoned with the game.
class ApiConnection : public Singleton<ApiConnection> {
public:
    void Init() override {
        engine::Runtime* runtime = &gameObject()->runtime();
        // The client passes its finished work to this function, which queues it on the runtime's
        // dispatcher instead of running it in place.
        client = std::make_unique<engine::net::HttpClient>(
            [runtime](std::function<void()> work) { runtime->dispatcher().Enqueue(std::move(work)); });
    }
    void OnDestroy() override {
        // The base call marks the class as quitting, so a later Request gets no instance and
        // returns.
        Singleton<ApiConnection>::OnDestroy();
        client.reset();
    }
    std::unique_ptr<engine::net::HttpClient> client;
};

engine::net::HttpClient::Fields ToFields(const API::Params* param) {
    engine::net::HttpClient::Fields fields;
    if (param) fields.assign(param->begin(), param->end());
    return fields;
}

void Complete(const std::string& url, const engine::net::HttpClient::Response& response, const API::Callback& callback) {
    if (!response.ok) {
        engine::Log::Warning("API: no answer from " + url + ": " + response.error);
        return;
    }
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // below.
    nlohmann::json body = nlohmann::json::parse(response.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        engine::Log::Warning("API: the answer of " + url + " is not a JSON object");
        return;
    }
    API::Answer answer;
    for (auto it = body.begin(); it != body.end(); ++it) {
        // An answer {"a":"hi","n":5,"b":null} becomes a=hi, n=5, b=null: dump() on a string would
        // keep its quotes.
        answer[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    }
    if (auto msg = answer.find("msg"); msg != answer.end()) AppUtils::Log("API: msg " + msg->second);
    if (callback) callback(answer);
}
}  // namespace

void API::Request(const std::string& url, const std::string& method, const Params* param, Callback callback) {
    ApiConnection* connection = ApiConnection::Instance();
    if (!connection || !connection->client) return;
    connection->client->Request(url, method, ToFields(param),
                                [url, callback = std::move(callback)](const engine::net::HttpClient::Response& r) {
                                    Complete(url, r, callback);
                                });
}

void API::Get(const std::string& url, const Params* param, Callback callback) {
    // The parameters already sit in the URL, so Request gets nullptr and sends no fields.
    Request(engine::net::HttpClient::WithQuery(url, ToFields(param)), "GET", nullptr, std::move(callback));
}
