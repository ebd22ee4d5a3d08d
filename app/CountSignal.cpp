/*
 * Carries SIGUSR1 from the handler to polling code through one flag, so several signals between
 * two Take calls count as one.
 */
#include "app/CountSignal.hpp"

#include <signal.h>

namespace {
volatile sig_atomic_t gAsked = 0;

void Note(int) { gAsked = 1; }
}  // namespace

void CountSignal::Install() {
    struct sigaction action {};
    action.sa_handler = &Note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
}

bool CountSignal::Take() {
    if (gAsked == 0) return false;
    gAsked = 0;
    return true;
}
