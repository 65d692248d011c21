#pragma once

#include "bridge/GameNatives.h"
#include "fw/audio/AudioEngine.h"

// Ends a run of the game on every way out of it, a launch that failed included: the game shuts down (its GL
// objects while their context is still current, so made after the screen or context), then the sound
// backend leaves the engine.
class GameShutdown {
public:
    GameShutdown() = default;
    ~GameShutdown() {
        GameNatives::shutdown();
        fw::AudioEngine::getInstance().setBackend(nullptr);
    }
    GameShutdown(const GameShutdown&) = delete;
    GameShutdown& operator=(const GameShutdown&) = delete;
};
