#pragma once

#include "common/HostClock.h"
#include "common/HostOptions.h"

class HostBridge;
class SdlScreen;
class WindowAds;
class WindowControl;

// Plays the game in an SDL window at 60 frames a second: drawn with GL ES into the window's surface (the
// software frame buffer through a streaming texture with --renderer software, or when GL cannot start),
// the mouse as one finger, Escape or Backspace as the back key, the phone's ad views drawn over the game.
class WindowHost {
public:
    WindowHost(const HostOptions& options, HostClock& clock, HostBridge& bridge);

    // The exit code: 0 when the window was closed or the game ended the app, 1 when nothing could start.
    [[nodiscard]] int run();

    // A new file name in the user's pictures folder (xdg-user-dir PICTURES, else $HOME/Pictures).
    [[nodiscard]] static std::string makePicturePath();

private:
    // The SDL player, logged into OUT/audio.jsonl when --out is given.
    void installAudio();
    // Frames until the window closes, the game ends the app, a stop signal comes or --frames is reached.
    void play(SdlScreen& screen, WindowAds& ads, WindowControl* control);

    const HostOptions& m_options;
    HostClock& m_clock;
    HostBridge& m_bridge;
};
