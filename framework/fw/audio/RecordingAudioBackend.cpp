/*
 * Turns each call the audio engine makes into an entry of a log, and writes that log out as JSON.
 * The overrides go through record(), which makes room, stamps the time and hands back the new
 * entry to fill in. Plays also store their file under the effect's id, so that a later stop, which
 * carries just the id, can name it. The writers leave the log unchanged, and file names are made
 * valid UTF-8 only on their way out.
 */
#include "fw/audio/RecordingAudioBackend.h"

#include "fw/base/Log.h"
#include "fw/director/Director.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>

namespace fw {

namespace {

// Byte length of the valid UTF-8 sequence starting at `at`, or 0 when it is not one.
std::size_t utf8SequenceLength(const std::string& text, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned min = 0;
    unsigned code = 0;
    // The lead byte fixes the length, the first bits of the code point and the smallest value that
    // needs that length. Continuation bytes, 0xC0, 0xC1 and anything above 0xF4 cannot start a
    // sequence and give 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past a sequence cut off by the text's
    // end.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // The right shape is not enough: E0 80 80 gives 0, which does not need three bytes, ED A0 80
    // gives the surrogate 0xD800, and F4 90 80 80 gives 0x110000, past the last code point.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// JSON strings must be UTF-8; a file name that is not keeps its valid parts and gets U+FFFD for each bad
// byte.
std::string toValidUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = utf8SequenceLength(text, at);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Skips one byte, not the length the lead byte promised, so that text right after a
            // broken sequence survives: E2 82 61 becomes two replacement characters and an "a".
            ++at;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}

} // namespace

const char* getAudioCallName(AudioCall call) {
    switch (call) {
    case AudioCall::PlayEffect:
        return "playEffect";
    case AudioCall::StopEffect:
        return "stopEffect";
    case AudioCall::StopAllEffects:
        return "stopAllEffects";
    case AudioCall::PlayBackgroundMusic:
        return "playBackgroundMusic";
    case AudioCall::PauseBackgroundMusic:
        return "pauseBackgroundMusic";
    case AudioCall::ResumeBackgroundMusic:
        return "resumeBackgroundMusic";
    case AudioCall::StopBackgroundMusic:
        return "stopBackgroundMusic";
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn about
    // an enumerator that has no name here.
    return "unknown";
}

double RecordingAudioBackend::getGameTime() {
    Director* director = Director::getInstanceIfExists();
    if (!director) return 0.0;
    // Follows the game's frames rather than real time: 120 frames at an interval of 1/60 s give
    // 2.0.
    return static_cast<double>(director->getTotalFrames()) * director->getAnimationInterval();
}

void RecordingAudioBackend::clear() {
    m_calls.clear();
    m_dropped = 0;
}

// The returned reference points into m_calls and is good only until the next record() or clear(),
// so callers fill it in at once.
AudioCallRecord& RecordingAudioBackend::record(AudioCall call) {
    // Makes room before adding, so the log ends within its capacity. At 10000 of 10000 it drops
    // 2500 and keeps 7500; with 10000 held and the capacity lowered to 100, it drops 25 + 9900 and
    // keeps 75. The minimum of 1 serves capacities below 4, whose quarter is 0.
    if (m_calls.size() >= m_capacity) {
        // A quarter at a time, so that dropping costs little per call.
        const std::size_t drop = std::max<std::size_t>(1, m_capacity / 4) + (m_calls.size() - m_capacity);
        m_calls.erase(m_calls.begin(), m_calls.begin() + static_cast<std::ptrdiff_t>(drop));
        m_dropped += drop;
        if (!m_dropNoted)
            log(LogLevel::Warn, "audio",
                "the audio call log holds %zu calls: the oldest are dropped from now on", m_capacity);
        m_dropNoted = true;
    }
    AudioCallRecord& entry = m_calls.emplace_back();
    entry.time = m_clock ? m_clock() : getGameTime();
    entry.call = call;
    return entry;
}

bool RecordingAudioBackend::playEffect(const EffectRequest& request) {
    AudioCallRecord& entry = record(AudioCall::PlayEffect);
    entry.file = request.file;
    entry.fullPath = request.fullPath;
    entry.id = request.id;
    entry.loop = request.loop;
    entry.pitch = request.pitch;
    entry.pan = request.pan;
    entry.gain = request.gain;
    // An id played again takes its new file. The map is trimmed apart from the log, lowest id
    // first, so a stop can still name a file whose play has been dropped.
    m_effectFiles[request.id] = {request.file, request.fullPath};
    while (m_effectFiles.size() > m_capacity)
        m_effectFiles.erase(m_effectFiles.begin());
    return true;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    AudioCallRecord& entry = record(AudioCall::StopEffect);
    entry.id = id;
    auto played = m_effectFiles.find(id);
    // An id that is not in the map leaves both names empty, and writeJsonLines then omits them
    // from the line.
    if (played != m_effectFiles.end()) {
        entry.file = played->second.file;
        entry.fullPath = played->second.fullPath;
    }
}

void RecordingAudioBackend::stopAllEffects() {
    record(AudioCall::StopAllEffects);
}

bool RecordingAudioBackend::playBackgroundMusic(const MusicRequest& request) {
    AudioCallRecord& entry = record(AudioCall::PlayBackgroundMusic);
    entry.file = request.file;
    entry.fullPath = request.fullPath;
    entry.loop = request.loop;
    return true;
}

void RecordingAudioBackend::pauseBackgroundMusic() {
    record(AudioCall::PauseBackgroundMusic);
}

void RecordingAudioBackend::resumeBackgroundMusic() {
    record(AudioCall::ResumeBackgroundMusic);
}

void RecordingAudioBackend::stopBackgroundMusic() {
    record(AudioCall::StopBackgroundMusic);
}

void RecordingAudioBackend::writeJsonLines(std::ostream& out) const {
    if (m_dropped > 0) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        writer.StartObject();
        writer.Key("time");
        writer.Double(m_calls.empty() ? 0.0 : m_calls.front().time);
        writer.Key("call");
        writer.String("dropped");
        writer.Key("count");
        writer.Uint64(m_dropped);
        writer.EndObject();
        out.write(buffer.GetString(), static_cast<std::streamsize>(buffer.GetSize()));
        out.put('\n');
    }
    for (const AudioCallRecord& entry : m_calls) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        auto string = [&](const char* key, const std::string& value) {
            writer.Key(key);
            std::string valid = toValidUtf8(value);
            writer.String(valid.data(), static_cast<rapidjson::SizeType>(valid.size()));
        };
        writer.StartObject();
        writer.Key("time");
        writer.Double(entry.time);
        writer.Key("call");
        writer.String(getAudioCallName(entry.call));
        switch (entry.call) {
        case AudioCall::PlayEffect:
            string("file", entry.file);
            string("path", entry.fullPath);
            writer.Key("id");
            writer.Uint(entry.id);
            writer.Key("loop");
            writer.Bool(entry.loop == AudioLoop::Forever);
            writer.Key("pitch");
            writer.Double(entry.pitch);
            writer.Key("pan");
            writer.Double(entry.pan);
            writer.Key("gain");
            writer.Double(entry.gain);
            break;
        case AudioCall::StopEffect:
            writer.Key("id");
            writer.Uint(entry.id);
            if (!entry.file.empty()) {
                string("file", entry.file);
                string("path", entry.fullPath);
            }
            break;
        case AudioCall::PlayBackgroundMusic:
            string("file", entry.file);
            string("path", entry.fullPath);
            writer.Key("loop");
            writer.Bool(entry.loop == AudioLoop::Forever);
            break;
        case AudioCall::StopAllEffects:
        case AudioCall::PauseBackgroundMusic:
        case AudioCall::ResumeBackgroundMusic:
        case AudioCall::StopBackgroundMusic:
            break;
        }
        writer.EndObject();
        out.write(buffer.GetString(), static_cast<std::streamsize>(buffer.GetSize()));
        out.put('\n');
    }
}

std::string RecordingAudioBackend::toJsonLines() const {
    std::ostringstream out;
    writeJsonLines(out);
    return out.str();
}

bool RecordingAudioBackend::writeJsonLinesToFile(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        log("audio", "cannot write the audio log %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    writeJsonLines(out);
    // Output is buffered, so a full disk may show only when the data is pushed out. Without the
    // flush, the test below could pass and the failure would go unseen in the destructor.
    out.flush();
    if (!out) {
        log("audio", "cannot write the audio log %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace fw
