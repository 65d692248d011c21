#include "HostLog.h"

#include "fw/base/Utf8.h"

#include <cstdio>

namespace {

// A line may carry bytes from outside (a catalogue's names and links); the file stays valid JSON.
std::string validUtf8(const std::string& text) {
    const fw::Utf8DecodeResult decoded = fw::decodeUtf8(text);
    if (decoded.invalidSequences == 0) return text;
    std::string valid;
    for (char32_t codepoint : decoded.codepoints)
        fw::appendUtf8(valid, codepoint);
    return valid;
}

void writeString(JsonLinesLog::Writer& writer, const std::string& text) {
    const std::string valid = validUtf8(text);
    writer.String(valid.c_str(), static_cast<rapidjson::SizeType>(valid.size()));
}

} // namespace

HostLog::HostLog(const HostClock& clock, fw::LogLevel least) : m_least(least), m_file(clock) {
    m_previous = fw::setLogSink([this](fw::LogLevel level, const std::string& tag, const std::string& text) {
        write(level, tag, text);
    });
}

HostLog::~HostLog() {
    fw::setLogSink(std::move(m_previous));
}

bool HostLog::openFile(const std::string& path) {
    return m_file.open(path);
}

// Runs under the framework's log lock, so the file sees one line at a time.
void HostLog::write(fw::LogLevel level, const std::string& tag, const std::string& text) {
    if (level >= m_least) std::fprintf(stderr, "[%s] %s\n", tag.c_str(), text.c_str());
    m_file.write([&](JsonLinesLog::Writer& writer) {
        writer.Key("level");
        writer.String(fw::getLogLevelName(level));
        writer.Key("tag");
        writeString(writer, tag);
        writer.Key("text");
        writeString(writer, text);
    });
}
