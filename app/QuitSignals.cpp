#include "app/QuitSignals.hpp"

#include <signal.h>

namespace {
volatile sig_atomic_t gReceived = 0;

void Note(int) { gReceived = 1; }
}  // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = &Note;
    sigemptyset(&action.sa_mask);
    // A second signal while shutting down ends the process at once, as a player pressing ^C twice expects.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool QuitSignals::Received() { return gReceived != 0; }
