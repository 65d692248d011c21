#pragma once

// SIGINT and SIGTERM ask the run to stop instead of killing it, so that it ends the game and removes its
// temporary data directory first; the handler only records the signal, the loops look at it between frames.
void installStopSignals();

// The signal that asked the run to stop, 0 while none did.
[[nodiscard]] int getStopSignal();

// Ends the process by the signal that stopped it, with its default action, as if it had not been caught.
[[noreturn]] void endByStopSignal();
