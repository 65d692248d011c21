#pragma once

#include "HostClock.h"
#include "JsonLinesLog.h"
#include "fw/base/Log.h"

#include <string>

// While it lives, the framework's log lines go to stderr as "[tag] text" from a chosen level up and, when a
// file is given, every line of every level into that file, one JSON object a line:
// {"t": 1.0, "frame": 60, "level": "debug", "tag": "catalogue", "text": "…"}.
class HostLog {
public:
    HostLog(const HostClock& clock, fw::LogLevel least);
    ~HostLog();
    HostLog(const HostLog&) = delete;
    HostLog& operator=(const HostLog&) = delete;

    // Starts writing `path` afresh; false when it cannot be written. Call it before any other thread logs.
    [[nodiscard]] bool openFile(const std::string& path);

private:
    void write(fw::LogLevel level, const std::string& tag, const std::string& text);

    fw::LogLevel m_least;
    JsonLinesLog m_file;
    fw::LogSink m_previous;
};
