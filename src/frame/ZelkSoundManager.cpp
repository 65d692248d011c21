/*
 * Passes sound requests on to the audio engine, with one on/off switch deciding what is heard.
 * One-shot effects and new loops are dropped while the switch is off, whereas background music is
 * started and then paused, so it can resume later. Loop ids are kept in a list by file name,
 * because the engine stops an effect by id.
 */
#include "frame/ZelkSoundManager.h"

#include "fw/audio/AudioEngine.h"

#include <algorithm>

namespace {
ZelkSoundManager* s_instance = nullptr;

// Callers drop the returned id, as one-shot effects are not stopped one by one.
unsigned playOnce(const std::string& file) {
    return fw::AudioEngine::getInstance().playEffect(file, fw::AudioLoop::Once, 1.0f, 0.0f, 1.0f);
}
} // namespace

ZelkSoundManager* ZelkSoundManager::getInstance() {
    if (!s_instance) s_instance = new ZelkSoundManager();
    return s_instance;
}

void ZelkSoundManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void ZelkSoundManager::onStopSound() {
    m_soundOn = false;
    fw::AudioEngine& engine = fw::AudioEngine::getInstance();
    engine.stopAllEffects();
    // The engine has just stopped these loops, so their ids have no further use.
    m_loopEffects.clear();
    engine.pauseBackgroundMusic();
}

void ZelkSoundManager::onPlaySound() {
    m_soundOn = true;
    fw::AudioEngine::getInstance().resumeBackgroundMusic();
}

void ZelkSoundManager::onPlayEffect(const std::string& file) {
    if (m_soundOn) playOnce(file);
}

void ZelkSoundManager::onStopAllEffect() {
    fw::AudioEngine::getInstance().stopAllEffects();
}

void ZelkSoundManager::onPlayBgSound(const std::string& file) {
    fw::AudioEngine& engine = fw::AudioEngine::getInstance();
    engine.playBackgroundMusic(file, fw::AudioLoop::Forever);
    // Held, not stopped: switching the sound on later resumes it, as it does for music paused by the switch.
    if (!m_soundOn) engine.pauseBackgroundMusic();
}

void ZelkSoundManager::onPlayLoopEffect(const std::string& file) {
    // A loop asked for while the sound is off is not recorded either, so switching the sound on
    // does not start it.
    if (!m_soundOn) return;
    const unsigned id =
        fw::AudioEngine::getInstance().playEffect(file, fw::AudioLoop::Forever, 1.0f, 0.0f, 1.0f);
    m_loopEffects.push_back(LOOPEFFECT{file, id});
}

void ZelkSoundManager::onStopLoopEffect(const std::string& file) {
    // The same file started twice has two entries; each call ends the first one found and leaves
    // the other playing.
    const auto entry = std::find_if(m_loopEffects.begin(), m_loopEffects.end(),
                                    [&file](const LOOPEFFECT& loop) { return loop.name == file; });
    if (entry == m_loopEffects.end()) return;
    fw::AudioEngine::getInstance().stopEffect(entry->soundId);
    m_loopEffects.erase(entry);
}

void ZelkSoundManager::playClickTool() {
    if (m_soundOn) playOnce("click_btn.mp3");
}

void ZelkSoundManager::playClickToolDouDou() {
    if (m_soundOn) playOnce("doudou.mp3");
}
