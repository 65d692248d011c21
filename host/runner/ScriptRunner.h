#pragma once

#include "common/HostClock.h"
#include "common/Script.h"

#include <functional>
#include <ostream>
#include <string>

// Plays a script against the running game, frame by frame, writing shots and dumps into the output
// directory. Every event that touches is followed by one frame.
class ScriptRunner {
public:
    ScriptRunner(HostClock& clock, std::string outDirectory);

    // From now on each frame stepped writes a line "FRAME SCENE STEP_MS DRAW_MS RSS_MB" to `out` (its number,
    // the current scene's number, the time of the whole frame and of drawing it, the resident memory).
    void setFrameTimes(std::ostream* out) { m_frameTimes = out; }
    // Called after each frame stepped with the wall time the step took.
    void setFrameObserver(std::function<void(double stepSeconds)> observer) {
        m_frameObserver = std::move(observer);
    }

    // 0 when the script ran to its end; 3, with "script line N: …" on stderr, when a path found nothing or a
    // file could not be written. A stop signal (StopSignal.h) ends it after the frame that runs.
    [[nodiscard]] int run(const Script& script);

    // One command; false, with "script line N: …" on stderr, when it could not run.
    [[nodiscard]] bool runCommand(const ScriptCommand& command);

private:
    void stepFrames(int frames);
    bool resolve(const ScriptCommand& command, const ScriptPoint& point, fw::Vec2& location);
    // Steps frames until the wait's condition holds, at most its seconds; fails when it never does.
    bool waitFor(const ScriptCommand& command);
    bool fail(const ScriptCommand& command, const std::string& message);

    HostClock& m_clock;
    std::string m_outDirectory;
    std::ostream* m_frameTimes = nullptr;
    std::function<void(double)> m_frameObserver;
};
