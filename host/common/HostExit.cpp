/*
 * Turns a command-line mistake into stderr text and exit code 2.
 */
#include "HostExit.h"

#include "HostOptions.h"

#include <iostream>

int usageError(const std::string& message) {
    std::cerr << "glimmerova: " << message << "\n\n" << getHostUsage();
    return kExitUsage;
}
