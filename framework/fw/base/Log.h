#pragma once

#include <functional>
#include <string>

namespace fw {

// One formatted line under a tag: "[tag] text". Goes to stderr unless a sink is installed.
void log(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

using LogSink = std::function<void(const std::string& tag, const std::string& line)>;

// Replaces the destination of log lines; an empty sink restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

} // namespace fw
