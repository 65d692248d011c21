/*
 * Records each audio call through writeLine, then forwards it to m_player. The line comes first,
 * so a play that fails is logged just like one that succeeds. Without a player the play calls
 * report success and the others end at the log.
 */
#include "AudioLogBackend.h"

AudioLogBackend::AudioLogBackend(const HostClock& clock, std::unique_ptr<fw::AudioBackend> player)
    : m_player(std::move(player)), m_log(clock) {}

bool AudioLogBackend::openLog(const std::string& path) {
    return m_log.open(path);
}

bool AudioLogBackend::playEffect(const fw::EffectRequest& request) {
    // Kept after the effect stops, so a later stop of the same id still names its file; an id used
    // again takes the new file.
    m_effectFiles[request.id] = request.file;
    writeLine("playEffect", &request.file, &request.loop, &request.id);
    return m_player ? m_player->playEffect(request) : true;
}

void AudioLogBackend::stopEffect(unsigned id) {
    auto played = m_effectFiles.find(id);
    // An id not played through here is logged with a null file, and the stop is still passed on.
    writeLine("stopEffect", played != m_effectFiles.end() ? &played->second : nullptr, nullptr, &id);
    if (m_player) m_player->stopEffect(id);
}

void AudioLogBackend::stopAllEffects() {
    writeLine("stopAllEffects", nullptr, nullptr, nullptr);
    if (m_player) m_player->stopAllEffects();
}

bool AudioLogBackend::playBackgroundMusic(const fw::MusicRequest& request) {
    writeLine("playBackgroundMusic", &request.file, &request.loop, nullptr);
    return m_player ? m_player->playBackgroundMusic(request) : true;
}

void AudioLogBackend::pauseBackgroundMusic() {
    writeLine("pauseBackgroundMusic", nullptr, nullptr, nullptr);
    if (m_player) m_player->pauseBackgroundMusic();
}

void AudioLogBackend::resumeBackgroundMusic() {
    writeLine("resumeBackgroundMusic", nullptr, nullptr, nullptr);
    if (m_player) m_player->resumeBackgroundMusic();
}

void AudioLogBackend::stopBackgroundMusic() {
    writeLine("stopBackgroundMusic", nullptr, nullptr, nullptr);
    if (m_player) m_player->stopBackgroundMusic();
}

// A null pointer means the call has no such value; it is written as JSON null, so that every line
// has the same keys.
void AudioLogBackend::writeLine(const char* op, const std::string* file, const fw::AudioLoop* loop,
                                const unsigned* id) {
    m_log.write([&](JsonLinesLog::Writer& writer) {
        writer.Key("op");
        writer.String(op);
        writer.Key("file");
        if (file)
            writer.String(file->c_str(), static_cast<rapidjson::SizeType>(file->size()));
        else
            writer.Null();
        writer.Key("loop");
        if (loop)
            writer.Bool(*loop == fw::AudioLoop::Forever);
        else
            writer.Null();
        writer.Key("id");
        if (id)
            writer.Uint(*id);
        else
            writer.Null();
    });
}
