#pragma once

#include "fw/base/Log.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace fw::testing {

// Collects every fw::log line written while it lives, from any thread, and puts the previous sink back when
// it goes.
class LogCapture {
public:
    struct Entry {
        std::string tag;
        std::string text;
        LogLevel level = LogLevel::Info;
    };

    // Whether captured lines are also written to stderr, as "[tag] text".
    enum class Echo { Off, ToStderr };

    explicit LogCapture(Echo echo = Echo::Off);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Each line as "[tag] text", in order.
    [[nodiscard]] std::vector<std::string> lines() const;
    [[nodiscard]] std::vector<Entry> entries() const;
    // The texts of the lines under `tag`, without the tag.
    [[nodiscard]] std::vector<std::string> texts(const std::string& tag) const;
    [[nodiscard]] std::size_t count() const;
    // Whether some "[tag] text" line contains `part`.
    [[nodiscard]] bool contains(const std::string& part) const;
    // The lines as "[tag] text", each followed by a newline; "" when nothing was logged.
    [[nodiscard]] std::string all() const;
    void clear();
    // The lines as "[tag] text", and forgets them.
    std::vector<std::string> take();

private:
    void append(LogLevel level, const std::string& tag, const std::string& text);

    Echo m_echo;
    LogSink m_previous;
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

} // namespace fw::testing
