#pragma once

#include "fw/base/Log.h"
#include "fw/math/Rect.h"

#include <map>
#include <optional>
#include <set>
#include <string>

enum class HostMode { Window, Headless };
// What draws the frames: the software renderer, or GL ES (through SDL in a window, EGL headless).
enum class HostRenderer { Software, Gl };
// How headless GL redraws a frame: only what changed (its framebuffer keeps the last frame), or whole, as a
// phone's swapped surface needs.
enum class HostRedraw { Damage, Whole };

// The command line of the host.
struct HostOptions {
    HostMode mode = HostMode::Window;
    // Software unless --renderer says otherwise; a window without --renderer draws with GL.
    HostRenderer renderer = HostRenderer::Software;
    HostRedraw redraw = HostRedraw::Damage;
    // Given with --size, or the default of the mode (768x1024 headless, 720x1280 in a window).
    std::optional<fw::Size> size;
    int safeTop = 0;
    std::string dataDirectory;
    std::string outDirectory;
    std::string contentDirectory;
    std::string scriptFile;
    std::optional<unsigned> seed;
    // The catalogue server's base URL; empty for the build setting.
    std::string catalogueUrl;
    std::set<std::string> missingMethods;
    std::map<std::string, std::string> answers;
    // Window mode: end after this many frames; write a screenshot of the window after this many frames.
    std::optional<int> frames;
    std::optional<int> shotAfter;
    // Window mode: commands of a driver read from this file or FIFO, answered into OUT/control.txt.
    std::string controlFile;
    // Headless: write each frame's times into this file.
    std::string frameTimesFile;
    // Headless: play the game's sounds with the library's own player into this WAV file.
    std::string audioFile;
    // Headless: the seeded random player instead of a script, for this many seconds of game time.
    std::optional<unsigned> monkeySeed;
    std::optional<double> duration;
    // The least level of the log lines shown on stderr; OUT/log.jsonl gets them all.
    fw::LogLevel logLevel = fw::LogLevel::Info;
    // Starts the game on a pack that does not match its manifest (the game skips what it cannot load).
    bool ignoreManifest = false;
    bool help = false;

    [[nodiscard]] fw::Size getSize() const;
    // The safe area: the window without its top `safeTop` points.
    [[nodiscard]] fw::Rect getSafeArea() const;
};

// Reads argv; nothing, with `error` set, for a usage error. `hasDisplay` picks the mode when --headless is
// not given.
[[nodiscard]] std::optional<HostOptions> parseHostOptions(int argc, char** argv, bool hasDisplay,
                                                          std::string& error);

[[nodiscard]] const char* getHostUsage();

// Reads "WxH" (each 1 to 16384) into `size`; false when the text is not that.
[[nodiscard]] bool parseSize(const std::string& text, fw::Size& size);
