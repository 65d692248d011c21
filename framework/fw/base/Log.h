#pragma once

#include <functional>
#include <optional>
#include <string>

namespace fw {

// How much a line matters, least first. Lines without a level are Info; a host may show only some levels.
enum class LogLevel { Debug, Info, Warn, Error };

// One formatted line at Info under a tag: "[tag] text". Goes to stderr unless a sink is installed.
void log(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same at `level`.
void log(LogLevel level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

using LogSink = std::function<void(LogLevel level, const std::string& tag, const std::string& line)>;
// A sink that does not look at levels.
using LogTextSink = std::function<void(const std::string& tag, const std::string& line)>;

// Replaces the destination of log lines, which gets the lines of every level; an empty sink restores stderr.
// Returns the previous sink.
LogSink setLogSink(LogSink sink);
LogSink setLogSink(LogTextSink sink);

// "debug", "info", "warn", "error".
[[nodiscard]] const char* getLogLevelName(LogLevel level);
// The level of one of those names; nothing for any other text.
[[nodiscard]] std::optional<LogLevel> parseLogLevel(const std::string& name);

} // namespace fw
