/*
 * Formats a printf-style message into a string, then hands it to the installed sink or to stderr,
 * with one mutex guarding both the sink's use and its replacement.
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
} // namespace

void log(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass consumes a va_list, so it runs on a copy and leaves args for the second
    // pass.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(args);

    // Held while the sink runs and not recursive, so a sink must not call log() or setLogSink()
    // itself.
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    if (g_sink) {
        g_sink(tag ? tag : "", line);
    } else {
        std::fprintf(stderr, "[%s] %s\n", tag ? tag : "", line.c_str());
    }
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    LogSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

} // namespace fw
