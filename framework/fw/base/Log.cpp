/*
 * Formats printf-style log lines and hands each one to the installed sink, or to stderr when there
 * is none. Both log() overloads end in write(), which builds the text before taking the mutex;
 * setLogSink() swaps the sink under that same mutex.
 */
#include "fw/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace fw {

namespace {

std::mutex g_sinkMutex;
LogSink g_sink;

// Indexed by the LogLevel value, so the order must follow the enum: Warn is 2 and gives "warn".
constexpr const char* kLevelNames[] = {"debug", "info", "warn", "error"};

void write(LogLevel level, const char* tag, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // This pass only measures. It uses up the copy, because a va_list cannot be walked twice and
    // args is needed for the real formatting.
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<std::size_t>(length));
    }

    // Held while the sink runs, so lines never interleave; a sink must not call log() or
    // setLogSink() itself.
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    if (g_sink) {
        g_sink(level, tag ? tag : "", line);
    } else {
        std::fprintf(stderr, "[%s] %s\n", tag ? tag : "", line.c_str());
    }
}

} // namespace

void log(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::Info, tag, format, args);
    va_end(args);
}

void log(LogLevel level, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(level, tag, format, args);
    va_end(args);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    LogSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

LogSink setLogSink(LogTextSink sink) {
    // Wrapping an empty function would give a sink that tests as set and throws when called.
    if (!sink) return setLogSink(LogSink());
    return setLogSink(LogSink([text = std::move(sink)](LogLevel, const std::string& tag,
                                                       const std::string& line) { text(tag, line); }));
}

const char* getLogLevelName(LogLevel level) {
    return kLevelNames[static_cast<int>(level)];
}

std::optional<LogLevel> parseLogLevel(const std::string& name) {
    for (int i = 0; i < 4; ++i)
        if (name == kLevelNames[i]) return static_cast<LogLevel>(i);
    return std::nullopt;
}

} // namespace fw
