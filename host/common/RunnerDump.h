#pragma once

#include "HostClock.h"

#include <string>

// Writes {"time", "frame", "currentScene", "root"} for the running game to `path`, the root being
// fw::inspect::dumpScene of the running scene (null when there is none). False when it cannot be written.
bool writeRunnerDump(const std::string& path, const HostClock& clock);
