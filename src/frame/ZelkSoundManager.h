#pragma once

#include "frame/LOOPEFFECT.h"

#include <string>
#include <vector>

// The one gate to the audio engine, with the game's single sound switch (on at every launch).
class ZelkSoundManager {
public:
    static ZelkSoundManager* getInstance();
    // For test harnesses that boot the game several times in one process: the next getInstance() starts
    // afresh.
    static void destroyInstance();

    [[nodiscard]] bool getSoundOn() const { return m_soundOn; }
    // The looping effects started and not yet stopped by name, oldest first.
    [[nodiscard]] const std::vector<LOOPEFFECT>& getLoopEffects() const { return m_loopEffects; }

    // Switches sound off: stops every effect, forgets the loops, pauses the music.
    void onStopSound();
    // Switches sound on and resumes the music; loops stopped by onStopSound stay stopped.
    void onPlaySound();
    void onPlayEffect(const std::string& file);
    // Stops every effect, loops included, and keeps the loop list.
    void onStopAllEffect();
    // Plays looping music, stopped at once when the switch is off.
    void onPlayBgSound(const std::string& file);
    void onPlayLoopEffect(const std::string& file);
    // Stops the oldest loop started under this name, if any.
    void onStopLoopEffect(const std::string& file);
    void playClickTool();
    void playClickToolDouDou();

private:
    ZelkSoundManager() = default;

    bool m_soundOn = true;
    std::vector<LOOPEFFECT> m_loopEffects;
};
