/*
 * Runs a Node.js server as a child process for the network tests and reads back what it recorded.
 * Start and StartPeer build a command line for Launch, which ties pipes to the child's standard
 * input and output, waits for the line that names the port, and keeps the process id and the write
 * end of the input pipe. Command writes to that pipe, Signal and Kill act on the process id, and
 * RecordOf parses the record file. The temporary folder holding that file and the database
 * outlives restarts and goes with the object.
 */
#include "tests/net/ReferenceServer.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <nlohmann/json.hpp>

extern char** environ;

namespace engine::net::test {
namespace {
const std::string SERVER_DIR = std::string(BRICKLANDS_SOURCE_DIR) + "/server";
constexpr auto START_TIMEOUT = std::chrono::seconds(15);
}  // namespace

ReferenceServer::ReferenceServer() {
    // A server that died must not take the test with it when a command is written to it.
    signal(SIGPIPE, SIG_IGN);
    std::string pattern = (std::filesystem::temp_directory_path() / "bricklands-net-XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern then holds the real folder name. If it fails,
    // dir stays empty and Launch refuses to start anything.
    if (mkdtemp(pattern.data())) dir = pattern;
}

ReferenceServer::~ReferenceServer() {
    // The child is ended and collected first, so it can no longer write into the folder while that
    // is being removed.
    Kill();
    if (!dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

std::string ReferenceServer::Unavailable() {
    if (!std::filesystem::exists(SERVER_DIR + "/node_modules/socket.io") ||
        !std::filesystem::exists(SERVER_DIR + "/node_modules/better-sqlite3") ||
        !std::filesystem::exists(SERVER_DIR + "/test/socketio-4.4/node_modules/socket.io")) {
        return "the reference server's npm packages are not installed (run scripts/test.d/20-server)";
    }
    // The shell's own exit status is non-zero when it cannot find node, so this covers both a
    // missing and a broken installation.
    if (std::system("node --version > /dev/null 2>&1") != 0) return "node is not installed";
    return {};
}

bool ReferenceServer::UsableInTest() {
    const std::string why = Unavailable();
    if (why.empty()) return true;
    const char* required = std::getenv("BRICKLANDS_REQUIRE_SERVER");
    // In lambdas, as FAIL and GTEST_SKIP return from the function they are written in.
    if (required && std::string_view(required) == "1") {
        [&why] { FAIL() << why << "; BRICKLANDS_REQUIRE_SERVER=1 says the network tests must run"; }();
    } else {
        [&why] { GTEST_SKIP() << "SKIPPED, the network tests did not run: " << why; }();
    }
    return false;
}

bool ReferenceServer::Start(int wantedPort) {
    // The database and record paths are the same at each start, so a restarted server carries on
    // with the files of the run before.
    std::vector<std::string> args = {
        "node", SERVER_DIR + "/index.js", "--port", std::to_string(wantedPort), "--db", dir + "/players.db",
        "--record", dir + "/received.jsonl", "--ping-interval", std::to_string(pingInterval), "--ping-timeout",
        std::to_string(pingTimeout), "--test-control"};
    if (!configFile.empty()) args.insert(args.end(), {"--config", configFile});
    if (!tlsCert.empty()) args.insert(args.end(), {"--tls-cert", tlsCert, "--tls-key", tlsKey});
    // The test hooks exist only in a server the tests start.
    return Launch(args, {"BRICKLANDS_SERVER_TEST=1"});
}

bool ReferenceServer::StartPeer(const std::string& script, int wantedPort) {
    return Launch({"node", std::string(BRICKLANDS_SOURCE_DIR) + "/" + script, "--port", std::to_string(wantedPort), "--record",
                   dir + "/received.jsonl", "--ping-interval", std::to_string(pingInterval), "--ping-timeout",
                   std::to_string(pingTimeout)},
                  {});
}

bool ReferenceServer::Launch(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    // One object runs one child at a time, so a previous one is ended first. This also frees its
    // port for a restart on the same number.
    Kill();
    if (dir.empty()) return false;
    int in[2];
    int out[2];
    // Close-on-exec keeps the child from inheriting the parent's pipe ends. With a copy of the
    // write end of its own input, it would not see end of file when Kill closes toServer. The dup2
    // actions below give it plain copies as descriptors 0 and 1.
    if (pipe2(in, O_CLOEXEC) != 0) return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which outlive the spawn call. The same holds for
    // extraEnv below.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    for (const auto& e : extraEnv) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const int spawned = posix_spawnp(&pid, "node", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // While the parent held this write end, a child that died before printing would not show as
    // end of file, and the loop below would wait out the whole START_TIMEOUT.
    close(out[1]);
    if (spawned != 0) {
        pid = -1;
        close(in[1]);
        close(out[0]);
        return false;
    }
    toServer = in[1];

    // The first line is "listening PORT".
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + START_TIMEOUT;
    // The line may arrive in pieces. Each poll gets only the time left until the one deadline, so
    // partial output does not extend the wait.
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{out[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buf[256];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    // A timeout, an early exit and an unexpected first line all end here, because rfind at
    // position 0 matches only a prefix.
    if (line.rfind("listening ", 0) != 0) {
        Kill();
        return false;
    }
    // "listening " is 10 characters long, so "listening 40123" gives 40123. Text without a number
    // gives 0, which counts as failure.
    port = std::atoi(line.c_str() + 10);
    return port > 0;
}

// Both fields are reset, so a repeated call does nothing and Command and Signal become no-ops.
// SIGKILL also ends a child frozen by SIGSTOP, and waitpid collects it so that no zombie remains.
void ReferenceServer::Kill() {
    if (toServer >= 0) {
        close(toServer);
        toServer = -1;
    }
    if (pid > 0) {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
    }
}

void ReferenceServer::Signal(int signal) {
    // The check matters because kill with a pid of -1 would signal every process the user may
    // signal.
    if (pid > 0) kill(pid, signal);
}

void ReferenceServer::Command(const std::string& json) {
    if (toServer < 0) return;
    const std::string line = json + "\n";
    std::size_t written = 0;
    // write may take only part of the line, so the loop continues from there. On an error the rest
    // is dropped without a report.
    while (written < line.size()) {
        const ssize_t n = write(toServer, line.data() + written, line.size() - written);
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

std::vector<std::string> ReferenceServer::RecordOf(const std::string& kind) const {
    std::vector<std::string> entries;
    std::ifstream in(dir + "/received.jsonl");
    std::string line;
    while (std::getline(in, line)) {
        // The server may still be writing the last line. Parsing without exceptions turns such a
        // fragment into a discarded value, which is skipped and can be read whole on a later call.
        const auto entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_discarded() || entry.value("kind", "") != kind) continue;
        if (kind == "connect") {
            entries.push_back(entry.value("id", ""));
            continue;
        }
        if (kind == "disconnect") {
            entries.push_back(entry.value("reason", ""));
            continue;
        }
        const auto& args = entry["args"];
        const bool text = args.is_array() && !args.empty() && args[0].is_string();
        // Arguments ["save 0.0"] give the bare text save 0.0. When the first one is not a string,
        // the JSON text of the whole array is returned.
        entries.push_back(text ? args[0].get<std::string>() : args.dump());
    }
    return entries;
}

std::vector<std::string> ReferenceServer::ReceivedArguments() const { return RecordOf("event"); }

std::vector<std::string> ReferenceServer::DisconnectReasons() const { return RecordOf("disconnect"); }

int ReferenceServer::Connections() const { return static_cast<int>(RecordOf("connect").size()); }

}  // namespace engine::net::test
