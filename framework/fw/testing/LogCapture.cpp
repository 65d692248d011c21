/*
 * Installs itself as the log sink and stores each line in a list until it is destroyed. The sink
 * may be called from any thread, so the mutex guards every access to the list, and readers get
 * copies rather than references.
 */
#include "fw/testing/LogCapture.h"

#include <cstdio>
#include <utility>

namespace fw::testing {

namespace {

// lines(), take(), contains() and all() share this form: tag "net" and text "up" give "[net] up".
std::string format(const LogCapture::Entry& entry) {
    return "[" + entry.tag + "] " + entry.text;
}

std::vector<std::string> formatAll(const std::vector<LogCapture::Entry>& entries) {
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (const LogCapture::Entry& entry : entries)
        lines.push_back(format(entry));
    return lines;
}

} // namespace

LogCapture::LogCapture(Echo echo) : m_echo(echo) {
    // The sink holds this object's address, so the object must stay in place while installed.
    m_previous = setLogSink([this](LogLevel level, const std::string& tag, const std::string& text) {
        append(level, tag, text);
    });
}

LogCapture::~LogCapture() {
    // Nested captures must end in reverse order, or this would put back the sink of one already
    // gone.
    setLogSink(std::move(m_previous));
}

void LogCapture::append(LogLevel level, const std::string& tag, const std::string& text) {
    // Echoed before the lock is taken, so slow output does not block readers; lines from several
    // threads may therefore echo in another order than they are stored.
    if (m_echo == Echo::ToStderr) std::fprintf(stderr, "[%s] %s\n", tag.c_str(), text.c_str());
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back({tag, text, level});
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return formatAll(m_entries);
}

std::vector<LogCapture::Entry> LogCapture::entries() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

std::vector<std::string> LogCapture::texts(const std::string& tag) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> texts;
    for (const Entry& entry : m_entries)
        if (entry.tag == tag) texts.push_back(entry.text);
    return texts;
}

std::size_t LogCapture::count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

bool LogCapture::contains(const std::string& part) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Entry& entry : m_entries)
        if (format(entry).find(part) != std::string::npos) return true;
    return false;
}

std::string LogCapture::all() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string joined;
    for (const Entry& entry : m_entries)
        joined += format(entry) + "\n";
    return joined;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

std::vector<std::string> LogCapture::take() {
    // One lock covers both copy and clear; calling lines() and then clear() could lose a line
    // logged in between.
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> lines = formatAll(m_entries);
    m_entries.clear();
    return lines;
}

} // namespace fw::testing
