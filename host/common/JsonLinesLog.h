#pragma once

#include "HostClock.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <string>

// A log of one JSON object a line, each stamped with the host's "t" and "frame" and flushed at once, so that
// a run that ends abruptly keeps every line written so far.
class JsonLinesLog {
public:
    using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

    explicit JsonLinesLog(const HostClock& clock) : m_clock(clock) {}

    // Starts the file afresh; false when it cannot be written (the log then writes nothing).
    bool open(const std::string& path) {
        m_file.close();
        m_file.clear();
        m_file.open(path, std::ios::out | std::ios::trunc);
        return m_file.is_open();
    }

    // One line: the stamp, then the members `fields(writer)` writes.
    template <class Fields> void write(Fields&& fields) {
        if (!m_file.is_open()) return;
        rapidjson::StringBuffer buffer;
        Writer writer(buffer);
        const uint64_t frame = m_clock.getFrame();
        writer.StartObject();
        writer.Key("t");
        writer.Double(HostClock::timeOf(frame));
        writer.Key("frame");
        writer.Uint64(frame);
        fields(writer);
        writer.EndObject();
        m_file << buffer.GetString() << '\n';
        m_file.flush();
    }

private:
    const HostClock& m_clock;
    std::ofstream m_file;
};
