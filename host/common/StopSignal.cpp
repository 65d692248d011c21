/*
 * Keeps the last stop signal in a flag for the run to poll, and can later end the process by that
 * same signal.
 */
#include "StopSignal.h"

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace {

// Of this type because the handler may write it between any two steps of the program.
volatile std::sig_atomic_t s_signal = 0;

extern "C" void recordStopSignal(int signal) {
    s_signal = signal;
}

} // namespace

void installStopSignals() {
    struct sigaction action {};
    action.sa_handler = recordStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction previous {};
        sigaction(signal, &action, &previous);
        // A signal ignored by whoever started us (a background job's SIGINT) stays ignored.
        if (previous.sa_handler == SIG_IGN) sigaction(signal, &previous, nullptr);
    }
}

int getStopSignal() {
    return s_signal;
}

void endByStopSignal() {
    const int signal = s_signal;
    // The handler must go first, or raise would only record the signal again.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}
