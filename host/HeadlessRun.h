#pragma once

#include "common/HostClock.h"
#include "common/HostOptions.h"

class HostBridge;

// Runs the game without a window: a script (the built-in demo when none is given) or the seeded random
// player, in software or with headless GL, writing into the output directory. The exit code.
[[nodiscard]] int runHeadless(const HostOptions& options, HostClock& clock, HostBridge& bridge);
