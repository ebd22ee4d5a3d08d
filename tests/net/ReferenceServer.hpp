#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace engine::net::test {

// The reference game server (server/index.js) run as a child process on a loopback port, with
// short heartbeat timings, a fresh database and a record of everything it receives.
class ReferenceServer {
public:
    ReferenceServer();  // picks a temporary folder for the database and the record
    ~ReferenceServer();
    ReferenceServer(const ReferenceServer&) = delete;
    ReferenceServer& operator=(const ReferenceServer&) = delete;

    // Empty when the server can be run here; otherwise why not (no node, no packages).
    static std::string Unavailable();
    // For a test that needs the server: true when it can run here. Otherwise the test fails
    // where the server is required (BRICKLANDS_REQUIRE_SERVER=1, which ./test sets once it has
    // installed the server's packages) and is skipped, saying why, elsewhere; either way the
    // caller then returns.
    static bool UsableInTest();

    // Starts it on `port` (0: a free one) and waits for it to listen; false on failure.
    bool Start(int port = 0);
    // Starts another Node.js peer instead: `script` (a path below the source folder), which
    // prints "listening PORT" first and ends when its standard input closes. It is given
    // --port, --record (the file the Received... calls read), --ping-interval and --ping-timeout,
    // and may ignore them.
    bool StartPeer(const std::string& script, int port = 0);
    void Kill();
    void Signal(int signal);
    // Writes one test command (a JSON object) to the server's standard input.
    void Command(const std::string& json);

    int Port() const { return port; }
    std::string Url() const {
        return std::string(tlsCert.empty() ? "http" : "https") + "://127.0.0.1:" + std::to_string(port);
    }
    // The first argument of every event received so far, over all runs, in order (the text of
    // a string argument, the JSON text of any other).
    std::vector<std::string> ReceivedArguments() const;
    int Connections() const;
    // Why each connection ended, as the server saw it.
    std::vector<std::string> DisconnectReasons() const;

    int pingInterval = 300;
    // The configuration file the session answer carries (empty: the server's own).
    std::string configFile;
    int pingTimeout = 200;
    // Serve TLS with this certificate chain and key (PEM files); empty for plain.
    std::string tlsCert;
    std::string tlsKey;

private:
    std::vector<std::string> RecordOf(const std::string& kind) const;
    bool Launch(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv);

    std::string dir;
    pid_t pid = -1;
    int toServer = -1;
    int port = 0;
};

}  // namespace engine::net::test
