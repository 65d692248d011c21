#pragma once

#include <string>

// The host's exit codes (its usage text lists them).
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitScript = 3;

// Says "glimmerova: MESSAGE" and the usage on stderr; the usage exit code.
int usageError(const std::string& message);
