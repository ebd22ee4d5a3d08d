#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net {

// Plain HTTP requests for the game's web services. Requests run on a thread of the client's
// own; each result is handed to the poster given at construction (the game's main-thread
// dispatcher), so callbacks never run on the transfer thread.
class HttpClient {
public:
    using Post = std::function<void(std::function<void()>)>;
    // Keys and values in the caller's order.
    using Fields = std::vector<std::pair<std::string, std::string>>;

    struct Response {
        bool ok = false;        // an answer came back (any HTTP status)
        long status = 0;        // its HTTP status
        std::string body;
        std::string error;      // why there is no answer: refused, timed out, too large, ...
    };
    using Callback = std::function<void(const Response&)>;

    struct Options {
        std::chrono::milliseconds connectTimeout{10000};
        std::chrono::milliseconds timeout{30000};
        std::size_t maxResponseBytes = 4 * 1024 * 1024;
    };

    explicit HttpClient(Post post);
    HttpClient(Post post, Options options);
    // Abandons unfinished requests (their callbacks are not called); returns at once.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Sends `fields` form-encoded ("application/x-www-form-urlencoded") in the body; for GET and
    // HEAD they are added to the query instead. Returns at once.
    void Request(const std::string& url, const std::string& method, const Fields& fields, Callback callback);
    // GET with `query` appended to `url`, each key and value escaped on its own.
    void Get(const std::string& url, const Fields& query, Callback callback);

    // Percent-encoding of everything but A-Z a-z 0-9 - . _ ~ (UTF-8 bytes one by one).
    static std::string Escape(std::string_view text);
    // key=value pairs joined by '&', each key and value escaped.
    static std::string Encode(const Fields& fields);
    // `url` with the encoded query appended after the right separator.
    static std::string WithQuery(const std::string& url, const Fields& query);

private:
    class Worker;
    std::unique_ptr<Worker> worker;
};

}  // namespace engine::net
