/*
 * Gives client code a real socket to talk to, served by one background thread that takes
 * connections one after another. The constructor binds and listens, then starts Serve, which polls
 * for a connection, reads the request, records it and writes the fixed answer; in mute mode it
 * only keeps the connection open. The mutex guards `requests` and `held`, which the test reads
 * while the thread fills them, and the atomic `done` ends the loop.
 */
#pragma once
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A loopback HTTP server for one test: answers every request with `reply` (or never, when
// `mute`) and keeps the raw text of each request.
class TinyHttpServer {
public:
    explicit TinyHttpServer(std::string replyText, bool mute = false) : reply(std::move(replyText)), silent(mute) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The zeroed port in addr lets the system choose a free one, and getsockname reads the
        // choice back. If a step fails, `port` stays 0 and no thread starts.
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd, 8) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            return;
        }
        port = ntohs(addr.sin_port);
        thread = std::thread([this] { Serve(); });
    }
    ~TinyHttpServer() {
        // The order matters: Serve uses fd and held until it has seen `done`, so the sockets are
        // closed only after the join, when held needs no lock either.
        done = true;
        if (thread.joinable()) thread.join();
        for (int c : held) close(c);
        if (fd >= 0) close(fd);
    }
    TinyHttpServer(const TinyHttpServer&) = delete;
    TinyHttpServer& operator=(const TinyHttpServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }
    std::size_t Held() {
        std::lock_guard lock(mutex);
        return held.size();
    }

    int port = 0;

private:
    void Serve() {
        while (!done) {
            pollfd p{fd, POLLIN, 0};
            // The 20 ms timeout brings an idle loop back to look at `done`.
            if (poll(&p, 1, 20) <= 0) continue;
            const int c = accept(fd, nullptr, nullptr);
            if (c < 0) continue;
            if (silent) {
                std::lock_guard lock(mutex);
                held.push_back(c);
                continue;
            }
            std::string request = ReadRequest(c);
            {
                // Recorded before the answer goes out, so a client that has its answer already
                // finds its request in Requests().
                std::lock_guard lock(mutex);
                requests.push_back(request);
            }
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                       std::to_string(reply.size()) + "\r\nConnection: close\r\n\r\n" + reply;
            (void)!write(c, answer.data(), answer.size());
            close(c);
        }
    }

    static std::string ReadRequest(int c) {
        std::string text;
        char buf[4096];
        for (;;) {
            const auto headerEnd = text.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                const auto lengthAt = text.find("Content-Length: ");
                // A match past headerEnd lies in the body and does not count. With headerEnd at 40
                // and a length of 10, the request is complete at 54 bytes.
                const std::size_t length =
                    lengthAt == std::string::npos || lengthAt > headerEnd ? 0 : std::stoul(text.substr(lengthAt + 16));
                if (text.size() >= headerEnd + 4 + length) return text;
            }
            pollfd p{c, POLLIN, 0};
            // Two seconds without data end the wait, and what has arrived so far is returned.
            if (poll(&p, 1, 2000) <= 0) return text;
            const ssize_t n = read(c, buf, sizeof buf);
            if (n <= 0) return text;
            text.append(buf, static_cast<std::size_t>(n));
        }
    }

    std::string reply;
    bool silent = false;
    int fd = -1;
    std::atomic<bool> done{false};
    std::thread thread;
    std::mutex mutex;
    std::vector<std::string> requests;
    std::vector<int> held;
};
