/*
 * Drives the running game through GameNatives, one script command after another. run() hands each
 * command to runCommand(), which turns its points into window positions with resolve(), sends the
 * touch, key or host event, and lets stepFrames() move the game and the clock on together. A
 * command that cannot run ends the script through fail(). A stop signal ends it too, but counts as
 * success, so the loops here test for it before they step another frame.
 */
#include "ScriptRunner.h"

#include "MemoryParts.h"
#include "bridge/GameNatives.h"
#include "common/ResidentMemory.h"
#include "common/RunnerDump.h"
#include "common/StopSignal.h"
#include "frame/ZelkScreenManager.h"
#include "fw/director/Director.h"
#include "fw/inspect/WindowCenter.h"
#include "fw/render/GlBackend.h"
#include "fw/render/Renderer.h"
#include "fw/render/Surface.h"
#include "fw/scene/Scene.h"
#include "fw/scheduler/FrameRate.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>

namespace {

constexpr int kBackKey = 6;

} // namespace

// The clock is held by reference, so it must outlive the runner.
ScriptRunner::ScriptRunner(HostClock& clock, std::string outDirectory)
    : m_clock(clock), m_outDirectory(std::move(outDirectory)) {}

int ScriptRunner::run(const Script& script) {
    for (const ScriptCommand& command : script.getCommands()) {
        // A failure is looked at before the stop signal, so a command that fails returns 3 even
        // when a signal has come as well.
        if (!runCommand(command)) return 3;
        if (getStopSignal() != 0) break;
    }
    return 0;
}

// Every frame the script plays goes through here, so the clock, the observer and the frame times
// stay in step. Once a stop signal is there no further frame runs, and a command may get fewer
// frames than it asked for.
void ScriptRunner::stepFrames(int frames) {
    for (int i = 0; i < frames && getStopSignal() == 0; ++i) {
        const auto start = std::chrono::steady_clock::now();
        GameNatives::step(HostClock::kFrame);
        // Only the game's step is timed; the clock, the observer and the writing of the line stay
        // outside the measurement.
        const double step = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The clock moves on before the line is written, so the line carries the frame number
        // after the step.
        m_clock.advance();
        if (m_frameObserver) m_frameObserver(step);
        if (!m_frameTimes) continue;
        fw::Director* director = fw::Director::getInstanceIfExists();
        const double draw = director ? director->getRenderer().getLastFrameStats().drawSeconds : 0.0;
        const double drawCpu = director ? director->getRenderer().getLastFrameStats().drawCpuSeconds : 0.0;
        // The counters exist only with the GL backend; with another one, or without a director,
        // the three columns (draw calls, bytes uploaded, state changes) hold default values. The
        // memory parts and the drawing's CPU time in milliseconds follow them.
        const auto* gl =
            director ? dynamic_cast<const fw::GlBackend*>(director->getRenderer().getBackend()) : nullptr;
        const fw::GlBackend::FrameCounters counters =
            gl ? gl->getLastFrameCounters() : fw::GlBackend::FrameCounters{};
        *m_frameTimes << m_clock.getFrame() << ' '
                      << static_cast<int>(ZelkScreenManager::getInstance()->getCurrentScene()) << ' '
                      << step * 1000.0 << ' ' << draw * 1000.0 << ' ' << residentMegabytes() << ' '
                      << counters.drawCalls << ' ' << counters.bytesUploaded << ' ' << counters.stateChanges
                      << MemoryParts::measure() << ' ' << drawCpu * 1000.0 << '\n';
    }
}

// Returns false in every case, so that a caller can report and give up in one return statement.
bool ScriptRunner::fail(const ScriptCommand& command, const std::string& message) {
    std::cerr << "script line " << command.line << ": " << message << std::endl;
    return false;
}

// A point without a path is taken as it stands. A path is looked up in the running scene at the
// moment of the command, so it finds the node where it is now; a missing director or scene ends in
// the same message as a missing node.
bool ScriptRunner::resolve(const ScriptCommand& command, const ScriptPoint& point, fw::Vec2& location) {
    if (!point.path) {
        location = point.location;
        return true;
    }
    fw::Director* director = fw::Director::getInstanceIfExists();
    fw::Scene* scene = director ? director->getRunningScene() : nullptr;
    fw::Node* node = scene ? point.path->find(scene) : nullptr;
    if (!node) return fail(command, "no node at @" + point.path->getText());
    location = fw::inspect::getWindowCenter(*node);
    return true;
}

bool ScriptRunner::waitFor(const ScriptCommand& command) {
    const bool until = command.condition == WaitCondition::Until;
    const int limit = fw::wholeFramesIn(command.seconds);
    // The condition is tested before the first step and again after each one, so a wait that
    // already holds costs no frame. With a limit of 30 there are up to 31 tests around 30 frames.
    for (int frame = 0;; ++frame) {
        fw::Director* director = fw::Director::getInstanceIfExists();
        fw::Scene* scene = director ? director->getRunningScene() : nullptr;
        // Without a running scene the node counts as absent: a wait for it to come goes on, a wait
        // for it to go ends at once.
        const bool present = scene && command.from.path->find(scene);
        if (present == until) return true;
        if (frame >= limit || getStopSignal() != 0) break;
        stepFrames(1);
    }
    // A stop signal is no failure of the script; run() sees it after this command and ends with 0.
    if (getStopSignal() != 0) return true;
    return fail(command, std::string(until ? "no node came at @" : "a node stayed at @") +
                             command.from.path->getText() + " within " + std::to_string(limit) + " frames");
}

bool ScriptRunner::runCommand(const ScriptCommand& command) {
    fw::Vec2 from;
    fw::Vec2 to;
    switch (command.kind) {
    case ScriptCommandKind::Wait:
        if (command.condition == WaitCondition::None) {
            stepFrames(fw::wholeFramesIn(command.seconds));
            return true;
        }
        return waitFor(command);
    case ScriptCommandKind::Tap:
        if (!resolve(command, command.from, from)) return false;
        GameNatives::touchBegan(0, from.x, from.y);
        // The frame between the two events lets the game see the touch held down before it ends.
        // The position is resolved once, so the touch ends where it began even if the node has
        // moved meanwhile.
        stepFrames(1);
        GameNatives::touchEnded(0, from.x, from.y);
        stepFrames(1);
        return true;
    case ScriptCommandKind::Down:
    case ScriptCommandKind::Move:
    case ScriptCommandKind::Up:
        if (!resolve(command, command.from, from)) return false;
        // Touch id 0 is used throughout, so the separate down, move and up commands act on one and
        // the same finger.
        if (command.kind == ScriptCommandKind::Down) GameNatives::touchBegan(0, from.x, from.y);
        if (command.kind == ScriptCommandKind::Move) GameNatives::touchMoved(0, from.x, from.y);
        if (command.kind == ScriptCommandKind::Up) GameNatives::touchEnded(0, from.x, from.y);
        stepFrames(1);
        return true;
    case ScriptCommandKind::Drag: {
        // Both ends are resolved before the first touch: a path that finds nothing leaves no touch
        // begun, and a target that moves during the drag is not followed.
        if (!resolve(command, command.from, from) || !resolve(command, command.to, to)) return false;
        // At least one move, so that a drag of zero seconds still reaches its end point.
        const int moves = std::max(1, fw::wholeFramesIn(command.seconds));
        GameNatives::touchBegan(0, from.x, from.y);
        stepFrames(1);
        for (int i = 1; i <= moves; ++i) {
            // Equal steps that finish exactly on the target: from x 100 to 200 in 4 moves the
            // touch goes to 125, 150, 175 and 200. With the frames after the begin and the end,
            // that drag takes 6 frames.
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            GameNatives::touchMoved(0, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            stepFrames(1);
        }
        GameNatives::touchEnded(0, to.x, to.y);
        stepFrames(1);
        return true;
    }
    case ScriptCommandKind::KeyBack:
        // Press and release both come before the one frame that follows.
        GameNatives::key(kBackKey, true);
        GameNatives::key(kBackKey, false);
        stepFrames(1);
        return true;
    case ScriptCommandKind::Host:
        switch (command.event) {
        case HostEvent::RewardVideoSuccess:
            GameNatives::onRewardVideoSuccess();
            break;
        case HostEvent::RewardVideoClose:
            GameNatives::onRewardVideoClose();
            break;
        case HostEvent::RewardVideoCloseComplete:
            GameNatives::onRewardVideoCloseComplete();
            break;
        case HostEvent::BannerSuccess:
            GameNatives::onBannerSuccess();
            break;
        case HostEvent::BannerClose:
            GameNatives::onBannerClose();
            break;
        }
        // Host events, like background and foreground below, step no frame; a script that wants to
        // see their effect waits afterwards.
        return true;
    case ScriptCommandKind::Background:
        GameNatives::pause();
        return true;
    case ScriptCommandKind::Foreground:
        GameNatives::resume();
        return true;
    case ScriptCommandKind::Shot: {
        fw::Director* director = fw::Director::getInstanceIfExists();
        if (!director) return fail(command, "no game runs");
        // Before the first frame nothing has been drawn yet.
        if (m_clock.getFrame() == 0) director->renderNow();
        const fw::Surface* frame = director->getFrameBuffer();
        const std::string path = m_outDirectory + "/" + command.name + ".png";
        // A missing frame buffer is reported with the same message as a file that cannot be
        // written.
        if (!frame || !frame->saveToPNG(path)) return fail(command, "cannot write " + path);
        return true;
    }
    case ScriptCommandKind::Dump: {
        const std::string path = m_outDirectory + "/" + command.name + ".json";
        if (!writeRunnerDump(path, m_clock)) return fail(command, "cannot write " + path);
        return true;
    }
    }
    return true;
}
