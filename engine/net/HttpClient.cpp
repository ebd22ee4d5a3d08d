/*
 * Runs HTTP requests in the background on libcurl and hands each outcome to the caller's callback
 * through the supplied `post` function. Request puts the fields in the URL or in a form body, and
 * Submit turns them into a configured easy handle that waits in a mutex-guarded queue. The
 * worker's own thread moves queued transfers into the multi handle, drives them, and builds a
 * Response when one ends. Destroying the client stops and joins that thread, and transfers still
 * pending are dropped without their callbacks.
 */
#include "engine/net/HttpClient.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/core/AppIdentity.hpp"

namespace engine::net {
namespace {

constexpr long MAX_REDIRECTS = 5;
constexpr int POLL_MS = 1000;

// The characters a URL may carry unescaped. Explicit ranges keep the answer independent of the C
// locale, unlike isalnum.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Accepts 1 to 16 capital letters, so "PATCH" passes while "get" or anything with a space or line
// break fails; the text ends up in the request line through CURLOPT_CUSTOMREQUEST.
bool IsMethod(const std::string& method) {
    return !method.empty() && method.size() <= 16 &&
           std::all_of(method.begin(), method.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Global set-up is shared by the whole process, so several clients, even ones created on different
// threads, run it once.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// One transfer thread driving every request through a curl multi handle; woken at once when a
// request arrives or the client goes away.
class HttpClient::Worker {
public:
    Worker(Post poster, Options clientOptions) : post(std::move(poster)), options(clientOptions) {
        InitCurlOnce();
        multi = curl_multi_init();
        // Without a multi handle no thread starts, and Submit then reports each request as failed.
        if (multi) thread = std::thread([this] { Run(); });
    }

    ~Worker() {
        {
            // The flag is set under the lock and before the wakeup, so the thread sees it on its
            // next pass instead of sleeping out the poll.
            std::lock_guard lock(mutex);
            stopping = true;
        }
        if (multi) curl_multi_wakeup(multi);
        if (thread.joinable()) thread.join();
        // After the join no other thread uses these maps and handles. libcurl wants easy handles
        // removed from the multi handle before either is cleaned up; the waiting ones were never
        // added, so they only need cleaning up.
        for (auto& [easy, transfer] : running) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        for (auto& transfer : waiting) {
            if (transfer->easy) curl_easy_cleanup(transfer->easy);
        }
        if (multi) curl_multi_cleanup(multi);
    }

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Submit(const std::string& url, const std::string& method, const std::string& body, Callback callback) {
        auto transfer = std::make_unique<Transfer>();
        transfer->callback = std::move(callback);
        transfer->limit = options.maxResponseBytes;
        if (!IsMethod(method)) return Fail(std::move(transfer), "unusable HTTP method (capital letters only)");
        if (!multi) return Fail(std::move(transfer), "the HTTP client could not start");
        transfer->body = body;
        CURL* easy = curl_easy_init();
        if (!easy) return Fail(std::move(transfer), "the HTTP client could not start a request");
        transfer->easy = easy;
        // libcurl copies string options such as the URL and user agent, so these pointers need not
        // outlive the call. The error buffer, write target, header list and post body are not
        // copied and must live as long as the handle, which is why Transfer holds them.
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
        // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
        curl_easy_setopt(easy, CURLOPT_USERAGENT, AppIdentity::Get().name.c_str());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::OnData);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        if (method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else if (method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else {
            transfer->headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
            // Setting the post fields makes this a POST; the explicit size lets the body be empty
            // or contain zero bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
            // Replaces only the verb, so a PUT or DELETE still sends the form body.
            if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        }
        {
            std::lock_guard lock(mutex);
            if (stopping) {
                curl_easy_cleanup(easy);
                return;
            }
            waiting.push_back(std::move(transfer));
        }
        // A wakeup sent while the thread is not yet polling makes its next poll return at once, so
        // a request queued in between is not delayed.
        curl_multi_wakeup(multi);
    }

private:
    struct Transfer {
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string body;
        std::string received;
        std::size_t limit = 0;
        bool tooLarge = false;
        char errorText[CURL_ERROR_SIZE] = {};
        Callback callback;
        ~Transfer() {
            if (headers) curl_slist_free_all(headers);
        }
    };

    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        // An answer of exactly `limit` bytes still passes; the first chunk that would go beyond it
        // is refused whole. Returning fewer bytes than offered makes libcurl end the transfer with
        // a write error, and tooLarge lets Finish name the real cause.
        if (transfer->received.size() + bytes > transfer->limit) {
            transfer->tooLarge = true;
            return 0;  // ends the transfer
        }
        transfer->received.append(data, bytes);
        return bytes;
    }

    void Fail(std::unique_ptr<Transfer> transfer, const std::string& why) {
        Log::Error("HttpClient: " + why);
        Response response;
        response.error = why;
        Deliver(std::move(transfer->callback), std::move(response));
    }

    // Called on the transfer thread from Finish but on the submitting thread from Fail, so `post`
    // must work from both. It decides where the callback runs.
    void Deliver(Callback callback, Response response) {
        if (!callback) return;
        post([callback = std::move(callback), response = std::move(response)] { callback(response); });
    }

    void Run() {
        for (;;) {
            {
                // The lock covers only the hand-over of the queue; transfers and callbacks are
                // handled without it, so Submit never waits for network work.
                std::lock_guard lock(mutex);
                if (stopping) return;
                for (auto& transfer : waiting) {
                    CURL* easy = transfer->easy;
                    curl_multi_add_handle(multi, easy);
                    running.emplace(easy, std::move(transfer));
                }
                waiting.clear();
            }
            int active = 0;
            curl_multi_perform(multi, &active);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                // Finish removes the handle from the multi handle, which invalidates `message`, so
                // it receives the values rather than the pointer.
                if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result);
            }
            curl_multi_poll(multi, nullptr, 0, POLL_MS, nullptr);
        }
    }

    void Finish(CURL* easy, CURLcode result) {
        auto it = running.find(easy);
        if (it == running.end()) return;
        // Taking ownership first keeps the error buffer and headers alive until the easy handle
        // has been cleaned up below.
        auto transfer = std::move(it->second);
        running.erase(it);
        curl_multi_remove_handle(multi, easy);
        Response response;
        if (result == CURLE_OK) {
            // ok means that an HTTP answer arrived, whatever its status: a 404 gives ok = true
            // with status 404.
            response.ok = true;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
            response.body = std::move(transfer->received);
        } else {
            // The size limit comes first because libcurl itself would only report a failed write;
            // its detailed text is next, and the generic text for the code serves when that buffer
            // is empty.
            response.error = transfer->tooLarge ? "the answer is larger than " + std::to_string(transfer->limit) + " bytes"
                             : transfer->errorText[0] ? std::string(transfer->errorText)
                                                      : std::string(curl_easy_strerror(result));
            Log::Warning("HttpClient: request failed: " + response.error);
        }
        curl_easy_cleanup(easy);
        Deliver(std::move(transfer->callback), std::move(response));
    }

    Post post;
    Options options;
    CURLM* multi = nullptr;
    std::mutex mutex;
    bool stopping = false;
    std::deque<std::unique_ptr<Transfer>> waiting;
    std::map<CURL*, std::unique_ptr<Transfer>> running;  // touched by the transfer thread only
    std::thread thread;
};

HttpClient::HttpClient(Post post) : HttpClient(std::move(post), Options{}) {}

HttpClient::HttpClient(Post post, Options options) : worker(std::make_unique<Worker>(std::move(post), options)) {}

// Defined here because destroying the unique_ptr needs the complete Worker type.
HttpClient::~HttpClient() = default;

void HttpClient::Request(const std::string& url, const std::string& method, const Fields& fields, Callback callback) {
    if (method == "GET" || method == "HEAD") {
        worker->Submit(fields.empty() ? url : WithQuery(url, fields), method, {}, std::move(callback));
    } else {
        worker->Submit(url, method, Encode(fields), std::move(callback));
    }
}

void HttpClient::Get(const std::string& url, const Fields& query, Callback callback) {
    Request(url, "GET", query, std::move(callback));
}

std::string HttpClient::Escape(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Without the cast, a byte above 0x7F could be negative and index outside HEX. Each byte
        // is escaped by itself: a space (0x20) becomes %20, and the UTF-8 pair C3 A9 becomes
        // %C3%A9.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

// Joins the pairs in their given order, escaping both sides: a = "1 2", b = "x&y" gives
// a=1%202&b=x%26y.
std::string HttpClient::Encode(const Fields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        if (!out.empty()) out += '&';
        out += Escape(key);
        out += '=';
        out += Escape(value);
    }
    return out;
}

std::string HttpClient::WithQuery(const std::string& url, const Fields& query) {
    if (query.empty()) return url;
    // The query must stand before the fragment: "/list?sort=a#top" with page = 2 splits into
    // "/list?sort=a" and "#top" and gives "/list?sort=a&page=2#top". A base that already ends in ?
    // or & gets no separator.
    const auto fragment = url.find('#');
    const std::string base = url.substr(0, fragment);
    const std::string tail = fragment == std::string::npos ? std::string() : url.substr(fragment);
    std::string separator;
    if (base.find('?') == std::string::npos) {
        separator = "?";
    } else if (base.back() != '?' && base.back() != '&') {
        separator = "&";
    }
    return base + separator + Encode(query) + tail;
}

}  // namespace engine::net
